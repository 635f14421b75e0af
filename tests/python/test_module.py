"""The module object: initialisation, __all__, functions and docstrings."""
import _imp
import importlib
import pydoc
import sys
import unittest

from korvo_testing import IS_PYPY, USAGE, korvo

ARGS = "Args:\n    fo_xml: XSL-FO document as a string\n\n"


class ModuleObject(unittest.TestCase):
    def test_entry_point_returns_the_same_module(self):
        self.assertIs(_imp.create_dynamic(korvo.__spec__), korvo)
        self.assertIs(_imp.create_dynamic(korvo.__spec__), korvo)

    @unittest.skipIf(IS_PYPY, "PyPy copies a re-imported extension module without initialising it again")
    def test_import_after_removal_gives_the_same_module(self):
        del sys.modules["korvo"]
        try:
            self.assertIs(importlib.import_module("korvo"), korvo)
        finally:
            sys.modules["korvo"] = korvo

    def test_attributes(self):
        self.assertEqual(korvo.__name__, "korvo")
        self.assertEqual(korvo.__doc__, "Python module definition")
        self.assertEqual(korvo.__all__, ["KorvoConverter", "convert_to_pdf", "convert_to_svg", "version"])
        self.assertIsInstance(korvo.KorvoConverter, type)
        for name in ("convert_to_text", "convert_file", "validate"):
            self.assertFalse(hasattr(korvo, name), name)
        # Attributes appear in the module in the order they were added.
        public = [name for name in vars(korvo) if not name.startswith("__")]
        self.assertEqual(public, korvo.__all__)

    def test_function_docstrings_and_signatures(self):
        cases = [
            (korvo.convert_to_pdf, "convert_to_pdf", "(fo_xml)",
             "One-shot conversion: XSL-FO string \u2192 PDF bytes\n\n" + ARGS + "Returns:\n    PDF content as bytes"),
            (korvo.convert_to_svg, "convert_to_svg", "(fo_xml)",
             "One-shot conversion: XSL-FO string \u2192 SVG string\n\n" + ARGS + "Returns:\n    SVG content as a string"),
            (korvo.version, "version", "()", "Get version information"),
        ]
        for function, name, signature, doc in cases:
            with self.subTest(name):
                self.assertEqual(function.__name__, name)
                self.assertEqual(function.__module__, "korvo")
                self.assertEqual(function.__doc__, doc)
                self.assertEqual(function.__text_signature__, signature)

    def test_version(self):
        self.assertEqual(korvo.version(), "korvo-python 0.1.0")
        self.assertEqual(korvo.KorvoConverter().version(), "korvo-python 0.1.0")

    def test_version_takes_no_arguments(self):
        # The interpreter's own texts for a function without parameters.
        cases = [
            (lambda: korvo.version(1), {"version() takes no arguments (1 given)",
                                        "korvo.version() takes no arguments (1 given)"}),
            (lambda: korvo.version(x=1), {"version() takes no keyword arguments",
                                          "korvo.version() takes no keyword arguments"}),
            (lambda: korvo.KorvoConverter().version(1),
             {"version() takes no arguments (1 given)",
              "KorvoConverter.version() takes no arguments (1 given)"}),
            (lambda: korvo.KorvoConverter().version(1, 2),
             {"version() takes no arguments (2 given)",
              "KorvoConverter.version() takes no arguments (2 given)"}),
            # Keywords are refused first.
            (lambda: korvo.KorvoConverter().version(1, x=1),
             {"version() takes no keyword arguments",
              "KorvoConverter.version() takes no keyword arguments"}),
            (lambda: korvo.KorvoConverter.version(korvo.KorvoConverter(), x=1),
             {"version() takes no keyword arguments",
              "KorvoConverter.version() takes no keyword arguments"}),
        ]
        for call, texts in cases:
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertIn(str(caught.exception), texts)


class ClassDocumentation(unittest.TestCase):
    def test_class_identity_and_docstring(self):
        cls = korvo.KorvoConverter
        self.assertEqual(cls.__name__, "KorvoConverter")
        self.assertEqual(cls.__qualname__, "KorvoConverter")
        self.assertEqual(cls.__module__, "builtins")
        self.assertEqual(cls.__doc__, USAGE)
        self.assertEqual(cls.__text_signature__, "()")

    def test_method_table_order(self):
        names = [name for name in vars(korvo.KorvoConverter) if not name.startswith("__")]
        self.assertEqual(names, ["convert_to_pdf", "convert_to_svg", "convert_to_text",
                                 "convert_file", "validate", "version", "verbose"])

    def test_method_docstrings_and_signatures(self):
        cls = korvo.KorvoConverter
        cases = [
            ("convert_to_pdf", "($self, fo_xml)",
             "Convert XSL-FO string to PDF bytes\n\n" + ARGS + "Returns:\n    PDF content as bytes"),
            ("convert_to_svg", "($self, fo_xml)",
             "Convert XSL-FO string to SVG string\n\n" + ARGS + "Returns:\n    SVG content as a string"),
            ("convert_to_text", "($self, fo_xml)",
             "Convert XSL-FO string to plain text\n\n" + ARGS + "Returns:\n    Plain text content as a string"),
            ("convert_file", "($self, input_path, output_path)",
             "Convert a file to another file\n\nArgs:\n    input_path: Path to the input XSL-FO file\n"
             "    output_path: Path to the output file (format detected from extension)"),
            ("validate", "($self, fo_xml)",
             "Validate an XSL-FO document\n\n" + ARGS
             + 'Returns:\n    Dictionary with "valid" (bool), "nodes" (int), and optionally "error" (str)'),
            ("version", "($self)", "Get version information"),
        ]
        converter = cls()
        shown = pydoc.render_doc(cls, renderer=pydoc.plaintext)
        for name, signature, doc in cases:
            with self.subTest(name):
                for method in (getattr(cls, name), getattr(converter, name)):
                    self.assertEqual(method.__doc__, doc)
                    self.assertEqual(method.__text_signature__, signature)
                # help() shows each method with its parameters and its text.
                entry = name + signature.replace("$self", "self, /") + "\n |      "
                entry += doc.replace("\n", "\n |      ")
                self.assertIn(entry, shown)
        self.assertEqual(cls.verbose.__doc__, "Whether verbose logging is enabled")
        self.assertIn(" |  verbose\n |      Whether verbose logging is enabled\n", shown)


if __name__ == "__main__":
    unittest.main()
