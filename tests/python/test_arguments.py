"""Argument checking of every conversion function and method, with the
messages callers see."""
import unittest

from korvo_testing import DOCUMENT, IS_PYPY, korvo

converter = korvo.KorvoConverter()

# (name in messages, callable, parameter names)
CALLABLES = [
    ("convert_to_pdf()", korvo.convert_to_pdf, ["fo_xml"]),
    ("convert_to_svg()", korvo.convert_to_svg, ["fo_xml"]),
    ("KorvoConverter.convert_to_pdf()", converter.convert_to_pdf, ["fo_xml"]),
    ("KorvoConverter.convert_to_svg()", converter.convert_to_svg, ["fo_xml"]),
    ("KorvoConverter.convert_to_text()", converter.convert_to_text, ["fo_xml"]),
    ("KorvoConverter.validate()", converter.validate, ["fo_xml"]),
    ("KorvoConverter.convert_file()", converter.convert_file, ["input_path", "output_path"]),
]


class ArgumentErrors(unittest.TestCase):
    def check(self, call, message):
        with self.assertRaises(TypeError) as caught:
            call()
        self.assertEqual(str(caught.exception), message)
        self.assertEqual(caught.exception.args, (message,))

    def test_missing_all(self):
        for name, function, params in CALLABLES:
            with self.subTest(name):
                if len(params) == 1:
                    message = name + " missing 1 required positional argument: 'fo_xml'"
                else:
                    message = name + " missing 2 required positional arguments: 'input_path' and 'output_path'"
                self.check(lambda: function(), message)

    def test_missing_one_of_two(self):
        name = "KorvoConverter.convert_file()"
        self.check(lambda: converter.convert_file("in.fo"),
                   name + " missing 1 required positional argument: 'output_path'")
        self.check(lambda: converter.convert_file(output_path="out.pdf"),
                   name + " missing 1 required positional argument: 'input_path'")
        # Binding comes before any type check.
        self.check(lambda: converter.convert_file(1),
                   name + " missing 1 required positional argument: 'output_path'")

    def test_too_many_positional(self):
        for name, function, params in CALLABLES:
            with self.subTest(name):
                args = ["x"] * (len(params) + 1)
                self.check(lambda: function(*args),
                           "%s takes %d positional arguments but %d were given" % (name, len(params), len(args)))
                # Counted before keywords are looked at.
                self.check(lambda: function(*args, bogus=1),
                           "%s takes %d positional arguments but %d were given" % (name, len(params), len(args)))

    def test_unexpected_keyword(self):
        for name, function, params in CALLABLES:
            with self.subTest(name):
                kwargs = dict.fromkeys(params, "x")
                kwargs["bogus"] = 1
                self.check(lambda: function(**kwargs), name + " got an unexpected keyword argument 'bogus'")
                # The first unknown keyword is named, also when one is missing.
                self.check(lambda: function(zzz=1, aaa=2), name + " got an unexpected keyword argument 'zzz'")

    def test_given_twice(self):
        for name, function, params in CALLABLES:
            with self.subTest(name):
                args = ["x"] * len(params)
                self.check(lambda: function(*args, **{params[0]: "y"}),
                           name + " got multiple values for argument '%s'" % params[0])

    def test_not_a_str(self):
        class Path:
            pass
        values = [(b"<fo:root/>", "bytes"), (None, "NoneType"), (1, "int"), (Path(), "Path"),
                  (bytearray(b"x"), "bytearray")]
        for name, function, params in CALLABLES:
            for value, type_name in values:
                for index, param in enumerate(params):
                    with self.subTest(name=name, value=value, param=param):
                        args = [DOCUMENT] * len(params)
                        args[index] = value
                        self.check(lambda: function(*args),
                                   "argument '%s': '%s' object cannot be converted to 'PyString'"
                                   % (param, type_name))
                        kwargs = dict(zip(params, args))
                        self.check(lambda: function(**kwargs),
                                   "argument '%s': '%s' object cannot be converted to 'PyString'"
                                   % (param, type_name))

    def test_str_without_utf8_form_raises_the_interpreters_error(self):
        lone = "<fo:root>\udc80</fo:root>"
        with self.assertRaises(UnicodeEncodeError) as expected:
            lone.encode("utf-8")
        for name, function, params in CALLABLES:
            with self.subTest(name):
                args = [lone] * len(params)
                with self.assertRaises(UnicodeEncodeError) as caught:
                    function(*args)
                self.assertEqual(str(caught.exception), str(expected.exception))


class AcceptedArguments(unittest.TestCase):
    def test_keyword_and_position_give_identical_results(self):
        cases = [
            (korvo.convert_to_pdf, bytes),
            (korvo.convert_to_svg, str),
            (converter.convert_to_pdf, bytes),
            (converter.convert_to_svg, str),
            (converter.convert_to_text, str),
            (converter.validate, tuple),
        ]
        for function, result_type in cases:
            with self.subTest(function.__name__):
                by_position = function(DOCUMENT)
                self.assertIsInstance(by_position, result_type)
                self.assertEqual(function(fo_xml=DOCUMENT), by_position)

    def test_str_subclass_is_a_str(self):
        class Document(str):
            pass
        self.assertEqual(korvo.convert_to_pdf(Document(DOCUMENT)), korvo.convert_to_pdf(DOCUMENT))

    def test_method_called_through_the_class(self):
        cls = korvo.KorvoConverter
        self.assertEqual(cls.convert_to_text(converter, DOCUMENT), converter.convert_to_text(DOCUMENT))
        self.assertEqual(cls.validate(converter, fo_xml=DOCUMENT), converter.validate(DOCUMENT))
        self.assertEqual(cls.version(converter), "korvo-python 0.1.0")
        self.assertEqual(str(self.refusal(lambda: cls.convert_file(converter, "in.fo"))),
                         "KorvoConverter.convert_file() missing 1 required positional argument: 'output_path'")

    def test_instance_is_checked_before_the_arguments(self):
        # The interpreters' own texts, which PyPy's builtin functions for the
        # methods repeat.
        if IS_PYPY:
            wrong = "descriptor '{0}' requires a 'KorvoConverter' object but received a '{1}'"
            missing = "descriptor '{0}' of 'KorvoConverter' object needs an argument"
        else:
            wrong = "descriptor '{0}' for 'builtins.KorvoConverter' objects doesn't apply to a '{1}' object"
            missing = "unbound method KorvoConverter.{0}() needs an argument"
        cls = korvo.KorvoConverter
        for name in ("convert_to_pdf", "convert_to_svg", "convert_to_text", "convert_file", "validate", "version"):
            method = getattr(cls, name)
            cases = [
                (lambda: method(42, DOCUMENT), wrong.format(name, "int")),
                (lambda: method(None), wrong.format(name, "NoneType")),
                (lambda: method("x", bogus=1), wrong.format(name, "str")),
                (lambda: method(), missing.format(name)),
                (lambda: method(fo_xml=DOCUMENT), missing.format(name)),
            ]
            for call, message in cases:
                with self.subTest(name=name, message=message):
                    self.assertEqual(str(self.refusal(call)), message)

    def refusal(self, call):
        with self.assertRaises(TypeError) as caught:
            call()
        return caught.exception


if __name__ == "__main__":
    unittest.main()
