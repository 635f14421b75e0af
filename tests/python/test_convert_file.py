"""convert_file: format by extension, the read and write failures, and the
calls that a signal stops or that the input size limit ends."""
import collections
import json
import os
import signal
import stat
import subprocess
import sys
import time
import unittest

from korvo_testing import DOCUMENT, NO_FORMATTING_OBJECTS, UNREADABLE, TempFolderCase, korvo

converter = korvo.KorvoConverter()


class ConvertFile(TempFolderCase):
    def test_format_by_extension(self):
        source = self.write("in.fo", DOCUMENT.encode("utf-8"))
        pdf = converter.convert_to_pdf(DOCUMENT)
        svg = converter.convert_to_svg(DOCUMENT).encode("utf-8")
        text = converter.convert_to_text(DOCUMENT).encode("utf-8")
        cases = [
            ("out.svg", svg), ("notes.txt", text), ("archive.tar.svg", svg),
            ("out.SVG", pdf), ("out.TXT", pdf), ("out", pdf), ("out.pdf", pdf), ("out.html", pdf),
            ("out.", pdf), (".svg", pdf),
        ]
        for name, expected in cases:
            with self.subTest(name):
                self.assertIsNone(converter.convert_file(source, self.path(name)))
                self.assertEqual(self.read(self.path(name)), expected)
        os.mkdir(self.path("a.svg"))
        self.assertIsNone(converter.convert_file(input_path=source, output_path=self.path("a.svg/b")))
        self.assertEqual(self.read(self.path("a.svg/b")), pdf)

    def test_empty_output_truncates(self):
        source = self.write("in.fo", NO_FORMATTING_OBJECTS.encode("utf-8"))
        old = self.write("old.txt", b"old content")
        converter.convert_file(source, old)
        self.assertEqual(self.read(old), b"")
        converter.convert_file(source, self.path("new.txt"))
        self.assertEqual(self.read(self.path("new.txt")), b"")

    def test_read_failures(self):
        latin1 = self.write("latin1.fo", "<doc>caf\u00e9</doc>".encode("latin-1"))
        cases = [
            (self.path("missing.fo"), "No such file or directory (os error 2)"),
            (latin1, "stream did not contain valid UTF-8"),
            (self.dir, "Is a directory (os error 21)"),
            (self.path("in\0.fo"), "file name contained an unexpected NUL byte"),
        ]
        existing = self.write("existing.pdf", b"old output")
        for source, cause in cases:
            with self.subTest(cause):
                with self.assertRaises(OSError) as caught:
                    converter.convert_file(source, existing)
                message = "Failed to read %s: %s" % (source, cause)
                self.assertIs(type(caught.exception), OSError)
                self.assertEqual(str(caught.exception), message)
                self.assertEqual(caught.exception.args, (message,))
                self.assertEqual(self.read(existing), b"old output")
                with self.assertRaises(OSError):
                    converter.convert_file(source, self.path("fresh.pdf"))
                self.assertFalse(os.path.exists(self.path("fresh.pdf")))

    def test_write_failures(self):
        source = self.write("in.fo", DOCUMENT.encode("utf-8"))
        os.mkdir(self.path("folder.svg"))
        cases = [
            (self.path("folder.svg"), "Is a directory (os error 21)"),
            (self.path("missing/out.pdf"), "No such file or directory (os error 2)"),
            (self.path("out\0.pdf"), "file name contained an unexpected NUL byte"),
            ("/dev/full", "No space left on device (os error 28)"),
        ]
        for target, cause in cases:
            with self.subTest(cause):
                with self.assertRaises(OSError) as caught:
                    converter.convert_file(source, target)
                self.assertIs(type(caught.exception), OSError)
                self.assertEqual(str(caught.exception), "Failed to write %s: %s" % (target, cause))
        self.assertEqual(self.read(source), DOCUMENT.encode("utf-8"))

    def test_failed_conversion_leaves_the_output_untouched(self):
        source = self.write("in.fo", UNREADABLE.encode("utf-8"))
        existing = self.write("existing.svg", b"old output")
        message = converter.validate(UNREADABLE)[2]
        for target in (existing, self.path("new.pdf"), self.path("new.txt")):
            with self.subTest(target):
                with self.assertRaises(RuntimeError) as caught:
                    converter.convert_file(source, target)
                self.assertIs(type(caught.exception), RuntimeError)
                self.assertEqual(str(caught.exception), message)
        self.assertEqual(self.read(existing), b"old output")
        self.assertEqual(sorted(os.listdir(self.dir)), ["existing.svg", "in.fo"])

    def test_paths_with_characters_beyond_ascii(self):
        source = self.write("\u00e9t\u00e9.fo", DOCUMENT.encode("utf-8"))
        target = self.path("r\u00e9sum\u00e9 \u2192.txt")
        converter.convert_file(source, target)
        self.assertEqual(self.read(target), converter.convert_to_text(DOCUMENT).encode("utf-8"))
        missing = self.path("\u00e9\u00e9.fo")
        with self.assertRaises(OSError) as caught:
            converter.convert_file(missing, target)
        self.assertEqual(str(caught.exception),
                         "Failed to read %s: No such file or directory (os error 2)" % missing)


CHILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "convert_file_child.py")
# The largest input that is read, in bytes.
INPUT_LIMIT = 2**31 - 1
# A call that has not ended by then never will.
HANG = 300
TOO_LARGE = "File too large (os error 27)"

# One call in a child process: its input and output (None: an existing file
# "old output"), how it is stopped, the exception's type name and text it ends
# with (None and "" for none), bounds of the seconds it takes and of the
# child's peak memory, and the output's content afterwards (None: a FIFO).
Case = collections.namedtuple(
    "Case", "name source target stop kind message seconds peak_mib after",
    defaults=(None, "none", "OSError", "", 10, None, b"old output"))


class CallsThatMustEnd(TempFolderCase):
    """Inputs and outputs that would block for ever or be read without end.
    Each call runs in a child process (convert_file_child.py), which a call
    that hangs cannot take down with it."""

    def fifo(self, name):
        os.mkfifo(self.path(name))
        return self.path(name)

    @staticmethod
    def wait_until_asleep(pid):
        # The child sleeps only in the call's blocking open.
        deadline = time.monotonic() + HANG
        while time.monotonic() < deadline:
            with open("/proc/%d/stat" % pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "S":
                    return
            time.sleep(0.01)

    def convert_in_child(self, source, target, stop):
        # Unbuffered, so that reading the first line takes nothing after it.
        child = subprocess.Popen([sys.executable, CHILD, source, target, stop], bufsize=0,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            self.assertEqual(child.stdout.readline(), b"ready\n")
            if stop == "interrupt":
                self.wait_until_asleep(child.pid)
                child.send_signal(signal.SIGINT)
            out, err = child.communicate(timeout=HANG)
        except subprocess.TimeoutExpired:
            child.kill()
            child.communicate()
            self.fail("convert_file(%r, %r) did not end" % (source, target))
        self.assertEqual(child.returncode, 0, err.decode("utf-8", "replace"))
        return json.loads(out.decode("utf-8"))

    def test_stopped_and_refused_calls(self):
        source = self.write("in.fo", DOCUMENT.encode("utf-8"))
        empty = self.write("empty.fo", b"")
        os.mkdir(self.path("folder.fo"))
        # Larger than the limit without taking disk space: refused from its size.
        sparse = self.path("sparse.fo")
        with open(sparse, "wb") as f:
            f.truncate(INPUT_LIMIT + 1)
        old = b"old output"
        cases = [
            Case("input FIFO without a writer, a signal handler raises", self.fifo("in.fifo"),
                 stop="alarm", kind="Alarm", message="alarm 3"),
            Case("input FIFO without a writer, Ctrl-C", self.path("in.fifo"),
                 stop="interrupt", kind="KeyboardInterrupt", message=""),
            Case("output FIFO without a reader, a signal handler raises", source, self.fifo("out.fifo.pdf"),
                 stop="alarm", kind="Alarm", message="alarm 3", after=None),
            # Read up to the limit, held in memory once.
            Case("endless device", "/dev/zero", message="Failed to read /dev/zero: " + TOO_LARGE,
                 seconds=HANG / 2, peak_mib=3 * 1024),
            # Nothing of it is read.
            Case("regular file past the limit", sparse, message="Failed to read %s: %s" % (sparse, TOO_LARGE),
                 peak_mib=512),
            Case("directory", self.path("folder.fo"),
                 message="Failed to read %s: Is a directory (os error 21)" % self.path("folder.fo")),
            # A document without formatting objects: a PDF without pages.
            Case("empty file", empty, kind=None, message="", after=converter.convert_to_pdf("")),
            Case("missing file", self.path("missing.fo"),
                 message="Failed to read %s: No such file or directory (os error 2)" % self.path("missing.fo")),
        ]
        for case in cases:
            with self.subTest(case.name):
                target = case.target or self.write("old.pdf", old)
                outcome = self.convert_in_child(case.source, target, case.stop)
                self.assertEqual((outcome["type"], outcome["message"]), (case.kind, case.message))
                self.assertLess(outcome["seconds"], case.seconds)
                if case.peak_mib is not None:
                    self.assertLess(outcome["peak_kib"], case.peak_mib * 1024)
                if case.after is None:
                    self.assertTrue(stat.S_ISFIFO(os.stat(target).st_mode))
                else:
                    self.assertEqual(self.read(target), case.after)
        self.assertEqual(self.read(source), DOCUMENT.encode("utf-8"))


if __name__ == "__main__":
    unittest.main()
