"""Conversions and validation: result types, failures and verdicts."""
import os
import unittest

from korvo_testing import DOCUMENT, NO_FORMATTING_OBJECTS, UNREADABLE, korvo

converter = korvo.KorvoConverter()

CONVERSIONS = [
    ("module convert_to_pdf", korvo.convert_to_pdf, bytes),
    ("module convert_to_svg", korvo.convert_to_svg, str),
    ("convert_to_pdf", converter.convert_to_pdf, bytes),
    ("convert_to_svg", converter.convert_to_svg, str),
    ("convert_to_text", converter.convert_to_text, str),
]


def failure_text(function, document):
    try:
        function(document)
    except RuntimeError as error:
        return error
    raise AssertionError("no RuntimeError")


class Conversions(unittest.TestCase):
    def test_result_types(self):
        for name, function, result_type in CONVERSIONS:
            with self.subTest(name):
                self.assertIs(type(function(DOCUMENT)), result_type)

    def test_module_functions_match_the_methods(self):
        self.assertEqual(korvo.convert_to_pdf(DOCUMENT), converter.convert_to_pdf(DOCUMENT))
        self.assertEqual(korvo.convert_to_svg(DOCUMENT), converter.convert_to_svg(DOCUMENT))

    def test_pdf_is_a_pdf_file(self):
        self.assertTrue(korvo.convert_to_pdf(DOCUMENT).startswith(b"%PDF-"))

    def test_failure_is_runtime_error_with_the_validation_text(self):
        verdict = converter.validate(UNREADABLE)
        for name, function, _ in CONVERSIONS:
            with self.subTest(name):
                error = failure_text(function, UNREADABLE)
                self.assertIs(type(error), RuntimeError)
                self.assertEqual(error.args, (verdict[2],))

    def test_no_formatting_objects_converts(self):
        self.assertEqual(converter.convert_to_text(NO_FORMATTING_OBJECTS), "")
        self.assertTrue(korvo.convert_to_pdf(NO_FORMATTING_OBJECTS).startswith(b"%PDF-"))

    def test_starts_no_thread(self):
        threads = len(os.listdir("/proc/self/task"))
        for _, function, _ in CONVERSIONS:
            function(DOCUMENT)
        converter.validate(DOCUMENT)
        self.assertEqual(len(os.listdir("/proc/self/task")), threads)


class ExampleDocument(unittest.TestCase):
    """The demo's document must stay readable and convertible."""

    def test_hello_converts_to_every_format(self):
        path = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "hello.fo")
        with open(path, encoding="utf-8") as f:
            document = f.read()
        valid, nodes, error = converter.validate(document)
        self.assertEqual((valid, error), (True, None))
        self.assertGreater(nodes, 20)
        self.assertTrue(converter.convert_to_pdf(document).startswith(b"%PDF-"))
        self.assertTrue(converter.convert_to_svg(document))
        self.assertTrue(converter.convert_to_text(document))


class Validation(unittest.TestCase):
    def test_readable_document(self):
        valid, nodes, error = verdict = converter.validate(DOCUMENT)
        self.assertIs(type(verdict), tuple)
        self.assertIs(valid, True)
        self.assertIs(type(nodes), int)
        self.assertGreater(nodes, 0)
        self.assertIsNone(error)

    def test_document_without_formatting_objects(self):
        self.assertEqual(converter.validate(NO_FORMATTING_OBJECTS), (True, 0, None))

    def test_unreadable_document(self):
        valid, nodes, error = converter.validate(UNREADABLE)
        self.assertIs(valid, False)
        self.assertIs(type(nodes), int)
        self.assertEqual(nodes, 0)
        self.assertIs(type(error), str)
        self.assertEqual(str(failure_text(korvo.convert_to_pdf, UNREADABLE)), error)


class EndToEnd(unittest.TestCase):
    def test_text_passes_whole_and_unchanged(self):
        # Characters beyond ASCII arrive intact in every output.
        document = DOCUMENT.replace("Hello", "\U0001F600")
        self.assertEqual(converter.convert_to_text(document), "\U0001F600 \u00e9\u2192\n")
        self.assertIn("\U0001F600 \u00e9\u2192</text>", korvo.convert_to_svg(document))
        self.assertTrue(korvo.convert_to_pdf(document).startswith(b"%PDF-1.4\n"))

    def test_verdicts(self):
        self.assertEqual(converter.validate(UNREADABLE), (False, 0, "Invalid element: Unknown FO element: bad"))
        self.assertEqual(converter.validate(DOCUMENT)[0:1], (True,))


if __name__ == "__main__":
    unittest.main()
