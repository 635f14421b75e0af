"""The converter object: construction, representation and `verbose`."""
import unittest

from korvo_testing import IS_PYPY, korvo

try:
    import numpy
except ImportError:  # not installed, or (PyPy) found without its C extension
    numpy = None

KorvoConverter = korvo.KorvoConverter


def fake_numpy_type(name, **members):
    """A type that looks like numpy's boolean scalar type from outside."""
    members["__module__"] = "numpy"
    return type(name, (), members)


class Construction(unittest.TestCase):
    def test_new_converter(self):
        converter = KorvoConverter()
        self.assertIs(converter.verbose, False)
        self.assertEqual(repr(converter), "KorvoConverter(verbose=false)")
        self.assertIsInstance(converter, KorvoConverter)

    def test_arguments_are_refused(self):
        cases = [
            ((1,), {}, "KorvoConverter.__new__() takes 0 positional arguments but 1 was given"),
            ((1, 2), {}, "KorvoConverter.__new__() takes 0 positional arguments but 2 were given"),
            ((), {"verbose": True}, "KorvoConverter.__new__() got an unexpected keyword argument 'verbose'"),
            ((), {"b": 1, "a": 2}, "KorvoConverter.__new__() got an unexpected keyword argument 'b'"),
            ((1,), {"a": 2}, "KorvoConverter.__new__() takes 0 positional arguments but 1 was given"),
        ]
        for args, kwargs, message in cases:
            with self.subTest(args=args, kwargs=kwargs):
                with self.assertRaises(TypeError) as caught:
                    KorvoConverter(*args, **kwargs)
                self.assertEqual(str(caught.exception), message)
                self.assertEqual(caught.exception.args, (message,))


class Verbose(unittest.TestCase):
    def test_bool_values(self):
        converter = KorvoConverter()
        converter.verbose = True
        self.assertIs(converter.verbose, True)
        self.assertEqual(repr(converter), "KorvoConverter(verbose=true)")
        converter.verbose = False
        self.assertIs(converter.verbose, False)
        self.assertEqual(repr(converter), "KorvoConverter(verbose=false)")

    def test_each_converter_keeps_its_own_flag(self):
        first, second = KorvoConverter(), KorvoConverter()
        first.verbose = True
        self.assertIs(second.verbose, False)
        self.assertIs(KorvoConverter().verbose, False)

    def test_numpy_bool_through_its_bool_method(self):
        for name in ("bool_", "bool"):
            for truth in (True, False):
                with self.subTest(name=name, truth=truth):
                    value = fake_numpy_type(name, __bool__=lambda self, t=truth: t)()
                    converter = KorvoConverter()
                    converter.verbose = not truth
                    converter.verbose = value
                    self.assertIs(converter.verbose, truth)

    @unittest.skipIf(numpy is None, "numpy cannot be imported")
    def test_real_numpy_bool(self):
        converter = KorvoConverter()
        converter.verbose = numpy.bool_(True)
        self.assertIs(converter.verbose, True)
        converter.verbose = numpy.bool_(False)
        self.assertIs(converter.verbose, False)
        with self.assertRaises(TypeError) as caught:
            converter.verbose = numpy.int64(1)
        self.assertEqual(str(caught.exception), "argument 'verbose': 'int64' object cannot be converted to 'PyBool'")

    def test_refused_values(self):
        not_numpy = type("bool_", (), {"__bool__": lambda self: True})
        cases = [
            (1, "argument 'verbose': 'int' object cannot be converted to 'PyBool'"),
            (0, "argument 'verbose': 'int' object cannot be converted to 'PyBool'"),
            (None, "argument 'verbose': 'NoneType' object cannot be converted to 'PyBool'"),
            ("true", "argument 'verbose': 'str' object cannot be converted to 'PyBool'"),
            (1.0, "argument 'verbose': 'float' object cannot be converted to 'PyBool'"),
            (not_numpy(), "argument 'verbose': 'bool_' object cannot be converted to 'PyBool'"),
            (fake_numpy_type("int_", __bool__=lambda self: True)(),
             "argument 'verbose': 'int_' object cannot be converted to 'PyBool'"),
            (fake_numpy_type("bool_")(), "object of type 'bool_' does not define a '__bool__' conversion"),
            (fake_numpy_type("bool_", __bool__=lambda self: 1)(),
             "argument 'verbose': 'int' object cannot be converted to 'PyBool'"),
        ]
        for value, message in cases:
            with self.subTest(value=value):
                converter = KorvoConverter()
                converter.verbose = True
                with self.assertRaises(TypeError) as caught:
                    converter.verbose = value
                self.assertEqual(str(caught.exception), message)
                self.assertIs(converter.verbose, True)

    def test_error_of_bool_method_passes_through(self):
        def fail(self):
            raise ValueError("no truth here")
        converter = KorvoConverter()
        with self.assertRaises(ValueError) as caught:
            converter.verbose = fake_numpy_type("bool_", __bool__=fail)()
        self.assertEqual(str(caught.exception), "no truth here")
        self.assertIs(converter.verbose, False)

    def test_accessors_check_the_instance(self):
        if IS_PYPY:
            message = "descriptor 'verbose' requires a 'KorvoConverter' object but received a 'int'"
        else:
            message = "descriptor 'verbose' for 'builtins.KorvoConverter' objects doesn't apply to a 'int' object"
        verbose = vars(KorvoConverter)["verbose"]
        for call in (lambda: verbose.__get__(42), lambda: verbose.__set__(42, True), lambda: verbose.__delete__(42)):
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertEqual(str(caught.exception), message)

    def test_deletion_is_refused(self):
        converter = KorvoConverter()
        converter.verbose = True
        with self.assertRaises(AttributeError) as caught:
            del converter.verbose
        self.assertEqual(str(caught.exception), "can't delete attribute")
        self.assertIs(converter.verbose, True)


if __name__ == "__main__":
    unittest.main()
