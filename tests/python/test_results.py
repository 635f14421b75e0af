"""The result objects: every kind of text arrives whole as a str that behaves
like any other, large results included, and the module's callables stay
built-in ones."""
import os
import shutil
import tempfile
import types
import unittest

from korvo_testing import IS_PYPY, korvo

converter = korvo.KorvoConverter()

FO = 'xmlns:fo="http://www.w3.org/1999/XSL/Format"'
MASTER = ('<fo:layout-master-set><fo:simple-page-master master-name="m">'
          "<fo:region-body/></fo:simple-page-master></fo:layout-master-set>")


def document(*blocks):
    """One page with a block for each text (already escaped for XML)."""
    flow = "".join("<fo:block>%s</fo:block>" % text for text in blocks)
    return ("<fo:root " + FO + ">" + MASTER + '<fo:page-sequence master-reference="m">'
            '<fo:flow flow-name="xsl-region-body">' + flow + "</fo:flow></fo:page-sequence></fo:root>")


def pages(count, text):
    """`count` pages, each with one block of `text`."""
    sequence = ('<fo:page-sequence master-reference="m"><fo:flow flow-name="xsl-region-body">'
                "<fo:block>%s</fo:block></fo:flow></fo:page-sequence>" % text)
    return "<fo:root " + FO + ">" + MASTER + sequence * count + "</fo:root>"


def text_of_pages(count, text):
    return "".join(("\f--- Page %d ---\n\n" % (n + 1) if n else "") + text + "\n" for n in range(count))


# Texts whose widest character needs one, two or four bytes in a str of
# fixed-width characters, and the ASCII runs around them at every offset
# within eight bytes.
TEXTS = [
    ("ascii", "plain text 0123456789"),
    ("latin-1", "caf\u00e9 cr\u00e8me \u00ff"),
    ("latin-1 only at the end", "abcdefghijklmnop\u00e9"),
    ("two-byte", "em \u2014 dash \u2192 \u4e2d\u6587"),
    ("four-byte", "smile \U0001F600 and \u00e9\u2192"),
    ("four-byte only", "\U0001F600\U0001F601"),
] + [("offset %d" % k, "a" * k + "\u00e9" + "b" * (15 - k)) for k in range(9)]


class TextResults(unittest.TestCase):
    def test_text_arrives_whole(self):
        for name, text in TEXTS:
            with self.subTest(name):
                result = converter.convert_to_text(document(text))
                self.assertIs(type(result), str)
                self.assertEqual(result, text + "\n")
                self.assertEqual(len(result), len(text) + 1)
                self.assertEqual(result.encode("utf-8"), (text + "\n").encode("utf-8"))
                self.assertIn(text + "</text>", korvo.convert_to_svg(document(text)))

    def test_results_compare_and_hash_like_python_strs(self):
        # A str whose characters are stored wider than they need to be would
        # differ from the same text made in Python, in comparison or hashing.
        for name, text in TEXTS:
            with self.subTest(name):
                expected = "".join([text, "\n"])  # made at run time, not a constant
                result = converter.convert_to_text(document(text))
                self.assertTrue(result == expected)
                self.assertEqual(hash(result), hash(expected))
                self.assertEqual({expected: name}.get(result), name)
                self.assertEqual(result[len(text) - 1], text[-1])
                self.assertEqual(result.find(text[-1]), expected.find(text[-1]))
                self.assertEqual(result + "x", expected + "x")

    def test_result_goes_back_in_as_an_argument(self):
        # A returned str handed to the module again is read through the C
        # API: its UTF-8 form must be the text itself.
        for name, text in TEXTS:
            with self.subTest(name):
                inner = document(text)
                escaped = inner.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                returned = converter.convert_to_text(document(escaped))
                self.assertEqual(returned, inner + "\n")
                self.assertEqual(converter.convert_to_text(returned), text + "\n")
                self.assertEqual(converter.validate(returned), converter.validate(inner))

    def test_empty_text(self):
        result = converter.convert_to_text("<doc/>")
        self.assertIs(type(result), str)
        self.assertEqual(result, "")


class LargeResults(unittest.TestCase):
    """Outputs of several megabytes take the path for large buffers; they must
    hold exactly what the file conversion writes."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="korvo-results-")
        cls.text = "r\u00e9sum\u00e9 \u2014 \U0001F600 " + "x" * 300
        cls.count = 14000
        cls.source = os.path.join(cls.dir, "in.fo")
        with open(cls.source, "w", encoding="utf-8") as f:
            f.write(pages(cls.count, cls.text))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def converted_file(self, name):
        target = os.path.join(self.dir, name)
        converter.convert_file(self.source, target)
        with open(target, "rb") as f:
            return f.read()

    def test_outputs_match_the_file_conversion(self):
        with open(self.source, encoding="utf-8") as f:
            fo_xml = f.read()
        text = converter.convert_to_text(fo_xml)
        self.assertGreater(len(text), 4 << 20)
        self.assertEqual(text, text_of_pages(self.count, self.text))
        self.assertEqual(text.encode("utf-8"), self.converted_file("out.txt"))
        svg = korvo.convert_to_svg(fo_xml)
        self.assertIs(type(svg), str)
        self.assertEqual(svg.encode("utf-8"), self.converted_file("out.svg"))
        pdf = korvo.convert_to_pdf(fo_xml)
        self.assertIs(type(pdf), bytes)
        self.assertGreater(len(pdf), 4 << 20)
        self.assertEqual(pdf, self.converted_file("out.pdf"))

    def test_ascii_output(self):
        fo_xml = pages(self.count, "x" * 400)
        text = converter.convert_to_text(fo_xml)
        self.assertGreater(len(text), 4 << 20)
        self.assertEqual(text, text_of_pages(self.count, "x" * 400))


class Callables(unittest.TestCase):
    def test_kinds_of_the_module_attributes(self):
        # Built in, as both interpreters name the types of C functions.
        for function in (korvo.convert_to_pdf, korvo.convert_to_svg, korvo.version):
            with self.subTest(function.__name__):
                self.assertEqual(type(function).__name__, "builtin_function_or_method")
                self.assertNotIsInstance(function, types.FunctionType)
        cls = korvo.KorvoConverter
        for name in ("convert_to_pdf", "convert_to_svg", "convert_to_text", "convert_file", "validate",
                     "version"):
            with self.subTest(name):
                method = vars(cls)[name]
                if IS_PYPY:
                    # Functions taking the instance first, which PyPy shows
                    # with their docstrings.
                    self.assertEqual(type(method).__name__, "cinstancemethod")
                    self.assertEqual(type(method.__func__).__name__, "builtin_function_or_method")
                else:
                    self.assertEqual(type(method).__name__, "method_descriptor")
        verbose = vars(cls)["verbose"]
        if IS_PYPY:
            self.assertIsInstance(verbose, property)
            for accessor in (verbose.fget, verbose.fset, verbose.fdel):
                self.assertEqual(type(accessor).__name__, "builtin_function_or_method")
        else:
            self.assertIsInstance(verbose, types.GetSetDescriptorType)


if __name__ == "__main__":
    unittest.main()
