"""Whole documents through every output, judged by outside readers: qpdf and
pdftotext for PDF, xmllint and rsvg-convert for SVG."""
import os
import shutil
import subprocess
import unittest

from korvo_testing import DOCUMENT, NO_FORMATTING_OBJECTS, TempFolderCase, korvo

converter = korvo.KorvoConverter()

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "..", "..", "examples", "hello.fo"), encoding="utf-8") as _f:
    HELLO = _f.read()

FO = 'xmlns:fo="http://www.w3.org/1999/XSL/Format"'
SMALL_MASTER = (
    '<fo:layout-master-set><fo:simple-page-master master-name="m" page-width="200pt" page-height="100pt">'
    '<fo:region-body/><fo:region-before extent="10pt"/><fo:region-after extent="20pt"/>'
    "</fo:simple-page-master></fo:layout-master-set>"
)


def page(flow, static=""):
    return ('<fo:page-sequence master-reference="m">' + static
            + '<fo:flow flow-name="xsl-region-body">' + flow + "</fo:flow></fo:page-sequence>")


# Two pages: a header and footer on the first, links, a rule, escaping.
TWO_PAGES = (
    "<fo:root " + FO + ">" + SMALL_MASTER
    + page('<fo:block id="start">First (page) \\ one</fo:block>'
           '<fo:block><fo:basic-link external-destination="https://example.org/a">Web</fo:basic-link></fo:block>'
           '<fo:block><fo:basic-link internal-destination="second">Jump</fo:basic-link></fo:block>'
           '<fo:block><fo:leader leader-pattern="rule" rule-style="dashed"/></fo:block>',
           '<fo:static-content flow-name="xsl-region-before"><fo:block>Title</fo:block></fo:static-content>'
           '<fo:static-content flow-name="xsl-region-after"><fo:block>Foot</fo:block></fo:static-content>')
    + page('<fo:block id="second" background-color="#ffeecc" border="1pt dotted #000000">'
           "Second &lt;page&gt; &amp; &quot;more&quot;</fo:block>")
    + "</fo:root>"
)

RULE = "-" * 40


def require(tool):
    if shutil.which(tool) is None:
        raise AssertionError(tool + " is not installed (scripts/lib/setup.sh installs it)")


def run(*command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)


class EndToEndDocuments(TempFolderCase):
    def check_pdf(self, pdf, texts):
        require("qpdf")
        require("pdftotext")
        target = self.path("out.pdf")
        with open(target, "wb") as f:
            f.write(pdf)
        check = run("qpdf", "--check", target)
        self.assertEqual(check.returncode, 0, check.stdout)
        self.assertIn(b"No syntax or stream encoding errors found", check.stdout)
        if not texts:
            return
        text = run("pdftotext", target, "-")
        self.assertEqual(text.returncode, 0, text.stdout)
        for expected in texts:
            self.assertIn(expected.encode("utf-8"), text.stdout)

    def check_svg(self, svg, render=True):
        require("xmllint")
        require("rsvg-convert")
        target = self.path("out.svg")
        with open(target, "w", encoding="utf-8") as f:
            f.write(svg)
        lint = run("xmllint", "--noout", target)
        self.assertEqual(lint.returncode, 0, lint.stdout)
        self.assertEqual(lint.stdout, b"")
        if not render:
            return  # rsvg-convert refuses a document without a size
        drawn = run("rsvg-convert", "-o", self.path("out.png"), target)
        self.assertEqual(drawn.returncode, 0, drawn.stdout)
        self.assertGreater(os.path.getsize(self.path("out.png")), 0)

    def test_pdf(self):
        cases = [
            ("one block", DOCUMENT, 1, ["Hello"]),
            ("example", HELLO, 1, ["Hello, XSL-FO", "A block with a background, padding and a border.",
                                   "1. The footnote sits at the foot of the body region."]),
            ("two pages", TWO_PAGES, 2, ["Title", "Foot", "First (page) \\ one", "Web", "Jump",
                                         'Second <page> & "more"']),
            ("no formatting objects", NO_FORMATTING_OBJECTS, 0, []),
        ]
        for name, document, pages, texts in cases:
            with self.subTest(name):
                pdf = converter.convert_to_pdf(document)
                self.assertTrue(pdf.startswith(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"))
                self.assertTrue(pdf.endswith(b"\n%%EOF\n"))
                self.assertIn(b"/Count %d\n" % pages, pdf)
                self.check_pdf(pdf, texts)
                # The file conversion writes the same bytes.
                converter.convert_file(self.write_input(document), self.path("file.pdf"))
                with open(self.path("file.pdf"), "rb") as f:
                    self.assertEqual(f.read(), pdf)

    def test_pdf_links(self):
        pdf = korvo.convert_to_pdf(TWO_PAGES)
        self.assertIn(b"/A <<\n  /S /URI\n  /URI (https://example.org/a)\n>>\n", pdf)
        self.assertIn(b"/Dest (second)\n", pdf)
        self.assertIn(b"(First \\(page\\) \\\\ one) Tj", pdf)
        self.assertIn(b"[6 3] 0 d\n", pdf)

    def test_svg(self):
        cases = [
            ("one block", DOCUMENT, ["Hello \u00e9\u2192</text>"]),
            ("example", HELLO, ["Caf\u00e9 &amp; cr\u00e8me br\u00fbl\u00e9e.</text>"]),
            ("two pages", TWO_PAGES, ['  <g id="page-1">\n', '  <g id="page-2">\n',
                                      "Second &lt;page&gt; &amp; &quot;more&quot;</text>",
                                      'stroke-dasharray="5,5"']),
        ]
        for name, document, pieces in cases:
            with self.subTest(name):
                svg = korvo.convert_to_svg(document)
                for piece in pieces:
                    self.assertIn(piece, svg)
                self.check_svg(svg)
                converter.convert_file(self.write_input(document), self.path("file.svg"))
                with open(self.path("file.svg"), encoding="utf-8", newline="") as f:
                    self.assertEqual(f.read(), svg)
        empty = korvo.convert_to_svg(NO_FORMATTING_OBJECTS)
        self.assertEqual(empty, '<?xml version="1.0" encoding="UTF-8"?><svg xmlns="http://www.w3.org/2000/svg"/>')
        self.assertEqual(len(empty.encode("utf-8")), 79)
        self.check_svg(empty, render=False)

    def test_text(self):
        cases = [
            ("one block", DOCUMENT, "Hello \u00e9\u2192\n"),
            ("two pages", TWO_PAGES,
             "Title\n" + RULE + "\n" + RULE + "\nFoot\nFirst (page) \\ one\nWeb\nJump\n\n"
             "\f--- Page 2 ---\n\nSecond <page> & \"more\"\n"),
            ("no formatting objects", NO_FORMATTING_OBJECTS, ""),
        ]
        for name, document, expected in cases:
            with self.subTest(name):
                self.assertEqual(converter.convert_to_text(document), expected)
                converter.convert_file(self.write_input(document), self.path("file.txt"))
                with open(self.path("file.txt"), "rb") as f:
                    self.assertEqual(f.read(), expected.encode("utf-8"))

    def write_input(self, document):
        source = self.path("in.fo")
        with open(source, "w", encoding="utf-8", newline="") as f:
            f.write(document)
        return source


if __name__ == "__main__":
    unittest.main()
