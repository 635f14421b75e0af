"""Imports the module under test from the build folder in KORVO_MODULE_DIR,
and the documents the tests share."""
import os
import shutil
import sys
import tempfile
import unittest

_folder = os.environ.get("KORVO_MODULE_DIR")
if not _folder:
    raise RuntimeError("KORVO_MODULE_DIR must name the folder that holds the built module")
_folder = os.path.abspath(_folder)
sys.path.insert(0, _folder)

import korvo  # noqa: E402

if os.path.dirname(os.path.abspath(korvo.__file__)) != _folder:
    raise RuntimeError("imported %s instead of the module in %s" % (korvo.__file__, _folder))

IS_PYPY = sys.implementation.name == "pypy"

# A document with one page.
DOCUMENT = (
    '<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format">'
    '<fo:layout-master-set><fo:simple-page-master master-name="A4">'
    '<fo:region-body/></fo:simple-page-master></fo:layout-master-set>'
    '<fo:page-sequence master-reference="A4"><fo:flow flow-name="xsl-region-body">'
    '<fo:block>Hello \u00e9\u2192</fo:block></fo:flow></fo:page-sequence></fo:root>'
)
# An element of the XSL-FO namespace that is not a formatting object: no
# reader accepts it.
UNREADABLE = '<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:bad/></fo:root>'
# Not a single formatting object: a tree without nodes, the empty text.
NO_FORMATTING_OBJECTS = "<doc/>"

USAGE = (
    "KORVO converter for Python\n"
    "\n"
    "Usage:\n"
    "```python\n"
    "import korvo\n"
    "\n"
    "converter = korvo.KorvoConverter()\n"
    "pdf_bytes = converter.convert_to_pdf(fo_xml_string)\n"
    "svg_string = converter.convert_to_svg(fo_xml_string)\n"
    'converter.convert_file("input.fo", "output.pdf")\n'
    "```"
)


class TempFolderCase(unittest.TestCase):
    """A private folder for each test, removed with everything in it."""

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
