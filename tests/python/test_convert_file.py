"""convert_file: format by extension, and the read and write failures."""
import os
import shutil
import tempfile
import unittest

from korvo_testing import DOCUMENT, NO_FORMATTING_OBJECTS, UNREADABLE, korvo

converter = korvo.KorvoConverter()


class ConvertFile(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="korvo-python-")
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, content):
        with open(self.path(name), "wb") as f:
            f.write(content)
        return self.path(name)

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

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


if __name__ == "__main__":
    unittest.main()
