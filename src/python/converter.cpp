// The class KorvoConverter: a `verbose` flag that nothing reads, and methods
// that run the conversions.
#include "python/converter.hpp"

#include <array>
#include <string>

#include "python/function_methods.hpp"
#include "python/operations.hpp"
#include "types/number_format.hpp"

namespace korvo::python {
namespace {

// The instance layout is the object header that PyObject_HEAD supplies, followed by the flag that
// the `verbose` getter and setter and repr use.
struct Converter {
    PyObject_HEAD
    bool verbose;
};

// Each Signature below holds a span over one of these arrays, so the arrays need the static
// storage they have here.
constexpr std::array<std::string_view, 1> kFoXml{"fo_xml"};
constexpr std::array<std::string_view, 2> kPaths{"input_path", "output_path"};

// Each display name starts the TypeError messages from bind_arguments. The convert signatures are
// bound by reference as template arguments of method_convert, which needs objects with static
// storage.
constexpr Signature kConvertToPdf{"KorvoConverter.convert_to_pdf()", kFoXml};
constexpr Signature kConvertToSvg{"KorvoConverter.convert_to_svg()", kFoXml};
constexpr Signature kConvertToText{"KorvoConverter.convert_to_text()", kFoXml};
constexpr Signature kConvertFile{"KorvoConverter.convert_file()", kPaths};
constexpr Signature kValidate{"KorvoConverter.validate()", kFoXml};

// Accepts no arguments at all. Allocation goes through the type's tp_alloc slot, fetched with
// PyType_GetSlot as a type made from a spec is read, and the flag starts false.
PyObject* converter_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return guarded([&]() -> PyObject* {
        const std::size_t given = static_cast<std::size_t>(PyTuple_GET_SIZE(args));
        if (given > 0) {
            std::string message = "KorvoConverter.__new__() takes 0 positional arguments but ";
            append_uint(message, given);
            message += given == 1 ? " was given" : " were given";
            raise_type_error(message);
            return nullptr;
        }
        if (kwargs != nullptr && PyDict_Size(kwargs) > 0) {
            Py_ssize_t position = 0;
            PyObject* key = nullptr;
            PyObject* value = nullptr;
            // Only the first entry is named in the message; the size check above guarantees one
            // exists.
            PyDict_Next(kwargs, &position, &key, &value);
            std::string message = "KorvoConverter.__new__() got an unexpected keyword argument '";
            message += PyUnicode_Check(key) ? text_of(key) : type_name_of(key);
            message += '\'';
            raise_type_error(message);
            return nullptr;
        }
        auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
        PyObject* self = alloc(type, 0);
        if (self == nullptr) return nullptr;
        reinterpret_cast<Converter*>(self)->verbose = false;
        return self;
    });
}

PyObject* converter_repr(PyObject* self) {
    return guarded([&]() -> PyObject* {
        // The flag is shown in lower case, as true or false.
        return PyUnicode_FromString(reinterpret_cast<Converter*>(self)->verbose ? "KorvoConverter(verbose=true)"
                                                                                 : "KorvoConverter(verbose=false)");
    });
}

PyObject* get_verbose(PyObject* self, void*) {
    return guarded([&]() -> PyObject* { return PyBool_FromLong(reinterpret_cast<Converter*>(self)->verbose); });
}

void raise_not_a_bool(PyObject* value) {
    std::string message = "argument 'verbose': '";
    message += type_name_of(value);
    message += "' object cannot be converted to 'PyBool'";
    raise_type_error(message);
}

// True for numpy's boolean scalar type, which is not a bool subclass.
bool is_numpy_bool(PyObject* value) {
    PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(value));
    // A missing or non-str `__module__` counts as not numpy, and any lookup error is cleared so
    // the caller can raise its own message.
    Ref module(PyObject_GetAttrString(type, "__module__"));
    if (!module || !PyUnicode_Check(module.get()) || text_of(module.get()) != "numpy") {
        PyErr_Clear();
        return false;
    }
    std::string name = type_name_of(value);
    return name == "bool_" || name == "bool";
}

// 1 or 0, or -1 with an exception raised.
int truth_of_numpy_bool(PyObject* value) {
    // `__bool__` is looked up on the type, not the instance. A missing attribute becomes a
    // TypeError naming the type, while any other lookup error is passed on as it is.
    Ref method(PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(value)), "__bool__"));
    if (!method) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return -1;
        PyErr_Clear();
        std::string message = "object of type '";
        message += type_name_of(value);
        message += "' does not define a '__bool__' conversion";
        raise_type_error(message);
        return -1;
    }
    Ref result(PyObject_CallOneArg(method.get(), value));
    if (!result) return -1;
    // A `__bool__` that returns anything but a real bool is refused with the same message as a
    // wrong `verbose` value, naming the result's type.
    if (!PyBool_Check(result.get())) {
        raise_not_a_bool(result.get());
        return -1;
    }
    return result.get() == Py_True ? 1 : 0;
}

int set_verbose(PyObject* self, PyObject* value, void*) {
    return guarded([&]() -> int {
        // A null value means the attribute is being deleted, which is refused.
        if (value == nullptr) {
            PyErr_SetString(PyExc_AttributeError, "can't delete attribute");
            return -1;
        }
        int truth = -1;
        // Only real bools and numpy boolean scalars are accepted; an int such as 1 is refused with
        // a TypeError rather than taken by its truth value.
        if (PyBool_Check(value)) {
            truth = value == Py_True ? 1 : 0;
        } else if (is_numpy_bool(value)) {
            truth = truth_of_numpy_bool(value);
            if (truth < 0) return -1;
        } else {
            raise_not_a_bool(value);
            return -1;
        }
        reinterpret_cast<Converter*>(self)->verbose = truth == 1;
        return 0;
    });
}

// One instantiation per table entry, with the signature and output format fixed at compile time;
// the instance argument is unused.
template <const Signature& S, OutputFormat F>
PyObject* method_convert(PyObject*, PyObject* args, PyObject* kwargs) {
    return guarded([&] { return call_convert(S, F, args, kwargs); });
}

PyObject* method_convert_file(PyObject*, PyObject* args, PyObject* kwargs) {
    return guarded([&] { return call_convert_file(kConvertFile, args, kwargs); });
}

PyObject* method_validate(PyObject*, PyObject* args, PyObject* kwargs) {
    return guarded([&] { return call_validate(kValidate, args, kwargs); });
}

// As a METH_NOARGS method, it receives a null second argument.
PyObject* method_version(PyObject*, PyObject*) {
    return guarded([] { return version_text(); });
}

// Each docstring opens with a text signature, a "--" line and a blank line, the form the
// interpreter splits into __text_signature__ and __doc__. The null sentinel at the end is also the
// entry kEntries leaves out when routing on PyPy.
PyMethodDef methods[] = {
    {"convert_to_pdf", with_keywords<method_convert<kConvertToPdf, OutputFormat::Pdf>>(),
     METH_VARARGS | METH_KEYWORDS,
     "convert_to_pdf($self, fo_xml)\n--\n\n"
     "Convert XSL-FO string to PDF bytes\n\nArgs:\n    fo_xml: XSL-FO document as a string\n\n"
     "Returns:\n    PDF content as bytes"},
    {"convert_to_svg", with_keywords<method_convert<kConvertToSvg, OutputFormat::Svg>>(),
     METH_VARARGS | METH_KEYWORDS,
     "convert_to_svg($self, fo_xml)\n--\n\n"
     "Convert XSL-FO string to SVG string\n\nArgs:\n    fo_xml: XSL-FO document as a string\n\n"
     "Returns:\n    SVG content as a string"},
    {"convert_to_text", with_keywords<method_convert<kConvertToText, OutputFormat::Text>>(),
     METH_VARARGS | METH_KEYWORDS,
     "convert_to_text($self, fo_xml)\n--\n\n"
     "Convert XSL-FO string to plain text\n\nArgs:\n    fo_xml: XSL-FO document as a string\n\n"
     "Returns:\n    Plain text content as a string"},
    {"convert_file", with_keywords<method_convert_file>(), METH_VARARGS | METH_KEYWORDS,
     "convert_file($self, input_path, output_path)\n--\n\n"
     "Convert a file to another file\n\nArgs:\n    input_path: Path to the input XSL-FO file\n"
     "    output_path: Path to the output file (format detected from extension)"},
    {"validate", with_keywords<method_validate>(), METH_VARARGS | METH_KEYWORDS,
     "validate($self, fo_xml)\n--\n\n"
     "Validate an XSL-FO document\n\nArgs:\n    fo_xml: XSL-FO document as a string\n\n"
     "Returns:\n    Dictionary with \"valid\" (bool), \"nodes\" (int), and optionally \"error\" (str)"},
    {"version", method_version, METH_NOARGS, "version($self)\n--\n\nGet version information"},
    {nullptr, nullptr, 0, nullptr},
};

// The order of entries here and in `methods` fixes the indexes the routed PyPy functions use to
// find their definitions.
PyGetSetDef properties[] = {
    {"verbose", get_verbose, set_verbose, "Whether verbose logging is enabled", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

constexpr const char kClassDoc[] =
    "KorvoConverter()\n--\n\n"
    "KORVO converter for Python\n"
    "\n"
    "Usage:\n"
    "```python\n"
    "import korvo\n"
    "\n"
    "converter = korvo.KorvoConverter()\n"
    "pdf_bytes = converter.convert_to_pdf(fo_xml_string)\n"
    "svg_string = converter.convert_to_svg(fo_xml_string)\n"
    "converter.convert_file(\"input.fo\", \"output.pdf\")\n"
    "```";

// A zero-terminated slot list for PyType_FromSpec; the doc slot takes a non-const pointer, hence
// the const_cast.
PyType_Slot slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(converter_new)},
    {Py_tp_repr, reinterpret_cast<void*>(converter_repr)},
    {Py_tp_methods, methods},
    {Py_tp_getset, properties},
    {Py_tp_doc, const_cast<char*>(kClassDoc)},
    {0, nullptr},
};

// The basic size is sizeof(Converter), so tp_alloc reserves room for the flag, and the item size
// is 0 because instances have no variable part. Without Py_TPFLAGS_BASETYPE the class cannot be
// subclassed.
PyType_Spec spec = {
    "builtins.KorvoConverter",
    sizeof(Converter),
    0,
    Py_TPFLAGS_DEFAULT,
    slots,
};

}  // namespace

PyObject* new_converter_class() {
    // Ref owns the new type, so a failed routing releases it; on success release() hands the
    // reference to the caller.
    Ref type(PyType_FromSpec(&spec));
#ifdef PYPY_VERSION
    // Only so does PyPy show the methods' docstrings and signatures.
    if (type && !route_through_functions<methods, properties>(type.get())) return nullptr;
#endif
    return type.release();
}

}  // namespace korvo::python
