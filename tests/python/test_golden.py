"""The golden fixture documents through every conversion the module offers,
against the digests that the C++ golden check keeps (tests/golden/digests.txt).
A change in how results cross into Python must not change a byte of them."""
import hashlib
import os
import shutil
import sys
import tempfile
import unittest

from korvo_testing import korvo

GOLDEN = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "golden")
DOCUMENTS = os.path.join(GOLDEN, "documents")


def read_digests():
    digests = {}
    with open(os.path.join(GOLDEN, "digests.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                fixture, output, digest = line.split()
                digests[(fixture, output)] = digest
    return digests


def fixtures():
    """(name, document text) of every fixture document, by name."""
    names = sorted(n for n in os.listdir(DOCUMENTS) if n.endswith(".fo"))
    result = []
    for name in names:
        with open(os.path.join(DOCUMENTS, name), "rb") as f:
            result.append((name[:-3], f.read().decode("utf-8")))
    return result


def as_bytes(result):
    return result.encode("utf-8") if isinstance(result, str) else result


def outcome(convert, *args):
    """(result, None), or (None, "error: " and the message) for a failed
    conversion: the digests hold a failure as that text."""
    try:
        return convert(*args), None
    except RuntimeError as e:
        return None, "error: %s" % e


class Golden(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.digests = read_digests()
        cls.fixtures = fixtures()
        cls.out = tempfile.mkdtemp(prefix="korvo-golden-python-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    def check(self, fixture, output, how, result):
        """Compares one result; a changed one is kept for a diff."""
        expected = self.digests.get((fixture, output))
        self.assertIsNotNone(expected, "no digest for %s %s" % (fixture, output))
        data = as_bytes(result)
        if hashlib.sha256(data).hexdigest() != expected:
            kept = os.path.join(tempfile.gettempdir(), "korvo-golden-%s-%s-%s.%s"
                                % (sys.implementation.name, fixture, how, output))
            with open(kept, "wb") as f:
                f.write(data)
            self.fail("%s: %s output changed (through %s); the new output is in %s"
                      % (fixture, output, how, kept))

    def test_string_conversions(self):
        converter = korvo.KorvoConverter()
        conversions = [
            ("pdf", "convert_to_pdf", korvo.convert_to_pdf, bytes),
            ("pdf", "KorvoConverter.convert_to_pdf", converter.convert_to_pdf, bytes),
            ("svg", "convert_to_svg", korvo.convert_to_svg, str),
            ("svg", "KorvoConverter.convert_to_svg", converter.convert_to_svg, str),
            ("txt", "KorvoConverter.convert_to_text", converter.convert_to_text, str),
        ]
        for name, document in self.fixtures:
            for output, how, convert, kind in conversions:
                with self.subTest(fixture=name, via=how):
                    result, error = outcome(convert, document)
                    if error is None:
                        self.assertIsInstance(result, kind)
                    self.check(name, output, how, error or result)

    def test_convert_file(self):
        converter = korvo.KorvoConverter()
        for name, _ in self.fixtures:
            for output in ("pdf", "svg", "txt"):
                with self.subTest(fixture=name, output=output):
                    target = os.path.join(self.out, "%s.%s" % (name, output))
                    result, error = outcome(converter.convert_file, os.path.join(DOCUMENTS, name + ".fo"), target)
                    if error is None:
                        self.assertIsNone(result)
                        with open(target, "rb") as f:
                            result = f.read()
                    else:
                        self.assertFalse(os.path.exists(target))
                    self.check(name, output, "convert_file", error or result)

    def test_every_document_has_digests(self):
        self.assertTrue(self.fixtures)
        for name, _ in self.fixtures:
            for output in ("pdf", "svg", "txt", "areas"):
                self.assertIn((name, output), self.digests)


if __name__ == "__main__":
    unittest.main()
