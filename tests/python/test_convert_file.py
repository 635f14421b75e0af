"""convert_file: format by extension, the read and write failures and their
OSError classes, outputs replaced whole or written in place, and the calls
that a signal stops or that a size limit ends."""
import collections
import copy
import json
import os
import pickle
import signal
import stat
import subprocess
import sys
import time
import traceback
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

    def test_empty_output_gives_an_empty_file(self):
        source = self.write("in.fo", NO_FORMATTING_OBJECTS.encode("utf-8"))
        old = self.write("old.txt", b"old content")
        converter.convert_file(source, old)
        self.assertEqual(self.read(old), b"")
        converter.convert_file(source, self.path("new.txt"))
        self.assertEqual(self.read(self.path("new.txt")), b"")

    def assert_os_error(self, error, message, base, errno, filename):
        """An error that the system reported (`base` the class that Python's
        own open() raises for it), or else (`base` None) a plain OSError."""
        self.assertEqual(str(error), message)
        self.assertEqual(error.args, (message,))
        if base is None:
            self.assertIs(type(error), OSError)
            self.assertEqual((error.errno, error.strerror, error.filename), (None, None, None))
            return
        self.assertEqual(type(error).__bases__, (base,))
        self.assertEqual((type(error).__name__, type(error).__module__), (base.__name__, "builtins"))
        self.assertEqual(repr(error), "%s(%r)" % (base.__name__, message))
        self.assertEqual(error.errno, errno)
        self.assertTrue(message.endswith(": %s (os error %d)" % (error.strerror, errno)), error.strerror)
        self.assertEqual(error.filename, filename)

    def test_read_failures(self):
        latin1 = self.write("latin1.fo", "<doc>caf\u00e9</doc>".encode("latin-1"))
        cases = [
            (self.path("missing.fo"), "No such file or directory (os error 2)", FileNotFoundError, 2),
            (latin1, "stream did not contain valid UTF-8", None, None),
            (self.dir, "Is a directory (os error 21)", IsADirectoryError, 21),
            (self.path("in.fo/x.fo"), "Not a directory (os error 20)", NotADirectoryError, 20),
            (self.path("in\0.fo"), "file name contained an unexpected NUL byte", None, None),
        ]
        self.write("in.fo", DOCUMENT.encode("utf-8"))
        existing = self.write("existing.pdf", b"old output")
        for source, cause, base, errno in cases:
            with self.subTest(cause):
                with self.assertRaises(OSError) as caught:
                    converter.convert_file(source, existing)
                self.assert_os_error(caught.exception, "Failed to read %s: %s" % (source, cause), base, errno, source)
                self.assertEqual(self.read(existing), b"old output")
                with self.assertRaises(OSError):
                    converter.convert_file(source, self.path("fresh.pdf"))
                self.assertFalse(os.path.exists(self.path("fresh.pdf")))

    def test_write_failures(self):
        source = self.write("in.fo", DOCUMENT.encode("utf-8"))
        os.mkdir(self.path("folder.svg"))
        cases = [
            (self.path("folder.svg"), "Is a directory (os error 21)", IsADirectoryError, 21),
            (self.path("missing/out.pdf"), "No such file or directory (os error 2)", FileNotFoundError, 2),
            (self.path("in.fo/out.pdf"), "Not a directory (os error 20)", NotADirectoryError, 20),
            (self.path("out\0.pdf"), "file name contained an unexpected NUL byte", None, None),
            # OSError itself is what open() raises for this number.
            ("/dev/full", "No space left on device (os error 28)", OSError, 28),
        ]
        for target, cause, base, errno in cases:
            with self.subTest(cause):
                with self.assertRaises(OSError) as caught:
                    converter.convert_file(source, target)
                self.assert_os_error(caught.exception, "Failed to write %s: %s" % (target, cause), base, errno, target)
        self.assertEqual(self.read(source), DOCUMENT.encode("utf-8"))
        self.assertEqual(sorted(os.listdir(self.dir)), ["folder.svg", "in.fo"])

    def test_errors_of_the_system_behave_as_pythons_own(self):
        missing = self.path("missing.fo")
        message = "Failed to read %s: No such file or directory (os error 2)" % missing
        errors = []
        for _ in range(2):
            try:
                converter.convert_file(missing, self.path("out.pdf"))
            except FileNotFoundError as e:
                errors.append(e)
        self.assertEqual(len(errors), 2)
        # One class per base, made once.
        self.assertIs(type(errors[0]), type(errors[1]))
        try:
            converter.convert_file(self.dir, self.path("out.pdf"))
        except IsADirectoryError as e:
            self.assertIsNot(type(e), type(errors[0]))
        self.assertEqual(traceback.format_exception_only(type(errors[0]), errors[0]),
                         ["FileNotFoundError: %s\n" % message])
        # Copies are the interpreter's own class: korvo's name finds its base.
        for duplicate in (pickle.loads(pickle.dumps(errors[0])), copy.copy(errors[0])):
            self.assertIs(type(duplicate), FileNotFoundError)
            self.assertEqual((duplicate.errno, duplicate.strerror, duplicate.filename),
                             (2, errors[0].strerror, missing))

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
        with self.assertRaises(FileNotFoundError) as caught:
            converter.convert_file(missing, target)
        self.assertEqual(str(caught.exception),
                         "Failed to read %s: No such file or directory (os error 2)" % missing)
        self.assertEqual(caught.exception.filename, missing)


class ReplacedOutputs(TempFolderCase):
    """A regular output is replaced by a new file; other outputs are written
    in place."""

    def test_what_the_replaced_file_keeps(self):
        source = self.write("in.fo", DOCUMENT.encode("utf-8"))
        pdf = converter.convert_to_pdf(DOCUMENT)
        existing = self.write("out.pdf", b"old output")
        os.chmod(existing, 0o640)
        converter.convert_file(source, existing)
        self.assertEqual(self.read(existing), pdf)
        self.assertEqual(stat.S_IMODE(os.stat(existing).st_mode), 0o640)
        # A link stays, and the file it leads to gets the output.
        target = self.write("target.pdf", b"old output")
        os.symlink("target.pdf", self.path("link.pdf"))
        converter.convert_file(source, self.path("link.pdf"))
        self.assertEqual(os.readlink(self.path("link.pdf")), "target.pdf")
        self.assertEqual(self.read(target), pdf)
        self.assertEqual(sorted(os.listdir(self.dir)), ["in.fo", "link.pdf", "out.pdf", "target.pdf"])

    def test_outputs_that_are_not_regular_files(self):
        source = self.write("in.fo", DOCUMENT.encode("utf-8"))
        self.assertIsNone(converter.convert_file(source, "/dev/null"))
        fifo = self.path("out.fifo")
        os.mkfifo(fifo)
        # The reader in a process of its own: the call holds the interpreter.
        with open(self.path("received"), "wb") as received:
            reader = subprocess.Popen(["cat", fifo], stdout=received)
            try:
                converter.convert_file(source, fifo)
            finally:
                if reader.wait(timeout=HANG) != 0:
                    self.fail("cat failed")
        self.assertEqual(self.read(self.path("received")), converter.convert_to_pdf(DOCUMENT))
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))


CHILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "convert_file_child.py")
# The largest input that is read, in bytes.
INPUT_LIMIT = 2**31 - 1
# A call that has not ended by then never will.
HANG = 300
TOO_LARGE = "File too large (os error 27)"
# No file at the output path afterwards.
MISSING = object()


def long_document(pages):
    """A document whose conversion takes a while: one page per page-sequence."""
    head, _, _ = DOCUMENT.partition("<fo:page-sequence")
    sequence = DOCUMENT[len(head):-len("</fo:root>")]
    return head + sequence * pages + "</fo:root>"


# One call in a child process: its input and output (None: an existing file
# "old output"), how it is stopped, the exception's type name, text and errno
# it ends with (None, "" and None for none), bounds of the seconds it takes and
# of the child's peak memory, the output's content afterwards (None: a FIFO;
# MISSING: no file) and the file size limit (None: none).
Case = collections.namedtuple(
    "Case", "name source target stop kind message errno seconds peak_mib after limit",
    defaults=(None, "none", "OSError", "", None, 10, None, b"old output", None))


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

    def convert_in_child(self, source, target, stop, limit):
        # Unbuffered, so that reading the first line takes nothing after it.
        limits = [] if limit is None else [str(limit)]
        child = subprocess.Popen([sys.executable, CHILD, source, target, stop] + limits, bufsize=0,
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
        old_path = self.path("old.pdf")
        # Long enough to be converting when the timeout comes.
        long_source = self.write("long.fo", long_document(50000).encode("utf-8"))
        write_too_large = "Failed to write %s: " + TOO_LARGE
        cases = [
            Case("input FIFO without a writer, a signal handler raises", self.fifo("in.fifo"),
                 stop="alarm", kind="Alarm", message="alarm 3"),
            Case("input FIFO without a writer, Ctrl-C", self.path("in.fifo"),
                 stop="interrupt", kind="KeyboardInterrupt", message=""),
            Case("output FIFO without a reader, a signal handler raises", source, self.fifo("out.fifo.pdf"),
                 stop="alarm", kind="Alarm", message="alarm 3", after=None),
            # The handler has its turn before the rename, and the call ends there.
            Case("a signal handler raises while the call converts", long_source, stop="timeout",
                 kind="Alarm", message="timeout"),
            # The output is larger than the limit.
            Case("file size limit", source, message=write_too_large % old_path, errno=27, limit=512),
            Case("file size limit, a new path", source, self.path("new.pdf"),
                 message=write_too_large % self.path("new.pdf"), errno=27, after=MISSING, limit=512),
            # Read up to the limit, held in memory once.
            Case("endless device", "/dev/zero", message="Failed to read /dev/zero: " + TOO_LARGE,
                 seconds=HANG / 2, peak_mib=3 * 1024),
            # Nothing of it is read.
            Case("regular file past the limit", sparse, message="Failed to read %s: %s" % (sparse, TOO_LARGE),
                 peak_mib=512),
            Case("directory", self.path("folder.fo"), kind="IsADirectoryError", errno=21,
                 message="Failed to read %s: Is a directory (os error 21)" % self.path("folder.fo")),
            # A document without formatting objects: a PDF without pages.
            Case("empty file", empty, kind=None, message="", after=converter.convert_to_pdf("")),
            Case("missing file", self.path("missing.fo"), kind="FileNotFoundError", errno=2,
                 message="Failed to read %s: No such file or directory (os error 2)" % self.path("missing.fo")),
        ]
        for case in cases:
            with self.subTest(case.name):
                target = case.target or self.write("old.pdf", old)
                names = set(os.listdir(self.dir)) - {os.path.basename(target)}
                outcome = self.convert_in_child(case.source, target, case.stop, case.limit)
                self.assertEqual((outcome["type"], outcome["message"], outcome["errno"]),
                                 (case.kind, case.message, case.errno))
                self.assertLess(outcome["seconds"], case.seconds)
                if case.stop == "timeout":
                    self.assertTrue(outcome["timeout_in_call"])
                if case.peak_mib is not None:
                    self.assertLess(outcome["peak_kib"], case.peak_mib * 1024)
                if case.after is None:
                    self.assertTrue(stat.S_ISFIFO(os.stat(target).st_mode))
                elif case.after is not MISSING:
                    self.assertEqual(self.read(target), case.after)
                # No file is left behind.
                if case.after is not MISSING:
                    names.add(os.path.basename(target))
                self.assertEqual(set(os.listdir(self.dir)), names)
        self.assertEqual(self.read(source), DOCUMENT.encode("utf-8"))


if __name__ == "__main__":
    unittest.main()
