// The module korvo: its entry point, its functions and its `__all__`.
#include <array>

#include "python/converter.hpp"
#include "python/operations.hpp"

namespace korvo::python {
namespace {

constexpr std::array<std::string_view, 1> kFoXml{"fo_xml"};
constexpr Signature kConvertToPdf{"convert_to_pdf()", kFoXml};
constexpr Signature kConvertToSvg{"convert_to_svg()", kFoXml};

// guarded turns any C++ exception into MemoryError or SystemError, and call_convert binds fo_xml,
// converts it and returns PDF bytes.
PyObject* function_convert_to_pdf(PyObject*, PyObject* args, PyObject* kwargs) {
    return guarded([&] { return call_convert(kConvertToPdf, OutputFormat::Pdf, args, kwargs); });
}

PyObject* function_convert_to_svg(PyObject*, PyObject* args, PyObject* kwargs) {
    return guarded([&] { return call_convert(kConvertToSvg, OutputFormat::Svg, args, kwargs); });
}

PyObject* function_version(PyObject*, PyObject*) {
    return guarded([] { return version_text(); });
}

// with_keywords casts the three-argument function to the PyCFunction slot, and METH_KEYWORDS makes
// the interpreter pass kwargs; the docstring's "name(args)\n--\n\n" head is read as its text
// signature.
PyMethodDef convert_to_pdf_def = {
    "convert_to_pdf", with_keywords<function_convert_to_pdf>(), METH_VARARGS | METH_KEYWORDS,
    "convert_to_pdf(fo_xml)\n--\n\n"
    "One-shot conversion: XSL-FO string \u2192 PDF bytes\n\nArgs:\n    fo_xml: XSL-FO document as a string\n\n"
    "Returns:\n    PDF content as bytes"};
PyMethodDef convert_to_svg_def = {
    "convert_to_svg", with_keywords<function_convert_to_svg>(), METH_VARARGS | METH_KEYWORDS,
    "convert_to_svg(fo_xml)\n--\n\n"
    "One-shot conversion: XSL-FO string \u2192 SVG string\n\nArgs:\n    fo_xml: XSL-FO document as a string\n\n"
    "Returns:\n    SVG content as a string"};
PyMethodDef version_def = {"version", function_version, METH_NOARGS, "version()\n--\n\nGet version information"};

// No method table here: add_function adds each function by hand, so each name also lands in
// `__all__`.
PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "korvo",
    "Python module definition",
    0,  // no per-module state
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The one module object of the process: later initialisations return it.
PyObject* the_module = nullptr;

// Sets the attribute and appends its name to `__all__`, which the first
// addition creates.
bool add_attribute(PyObject* module, const char* name, Ref value) {
    // A null value means its constructor failed with the Python error already set, so false just
    // passes that error on.
    if (!value) return false;
    PyObject* dict = PyModule_GetDict(module);  // borrowed
    if (dict == nullptr) return false;
    PyObject* all = PyDict_GetItemString(dict, "__all__");  // borrowed
    if (all == nullptr) {
        Ref list(PyList_New(0));
        if (!list || PyDict_SetItemString(dict, "__all__", list.get()) != 0) return false;
        // The borrowed pointer outlives `list`, since the dictionary now holds its own reference.
        all = list.get();  // the dictionary keeps it alive
    }
    Ref text(PyUnicode_FromString(name));
    if (!text || PyList_Append(all, text.get()) != 0) return false;
    return PyDict_SetItemString(dict, name, value.get()) == 0;
}

bool add_function(PyObject* module, PyObject* module_name, PyMethodDef* def) {
    // The module is bound as self and module_name becomes the function's `__module__`.
    return add_attribute(module, def->ml_name, Ref(PyCFunction_NewEx(def, module, module_name)));
}

PyObject* create_module() {
    Ref module(PyModule_Create(&module_def));
    if (!module) return nullptr;
    Ref module_name(PyUnicode_FromString("korvo"));
    if (!module_name) return nullptr;
    // Short-circuiting stops at the first failure, so on success `__all__` reads
    // ["KorvoConverter", "convert_to_pdf", "convert_to_svg", "version"] in this order.
    if (!add_attribute(module.get(), "KorvoConverter", Ref(new_converter_class())) ||
        !add_function(module.get(), module_name.get(), &convert_to_pdf_def) ||
        !add_function(module.get(), module_name.get(), &convert_to_svg_def) ||
        !add_function(module.get(), module_name.get(), &version_def)) {
        return nullptr;  // the partly built module is released
    }
    // The caller takes the only reference, which the_module then keeps for the process.
    return module.release();
}

}  // namespace
}  // namespace korvo::python

PyMODINIT_FUNC PyInit_korvo() {
    using namespace korvo::python;
    return guarded([]() -> PyObject* {
        // A failed creation leaves the_module null, so a later import tries again.
        if (the_module == nullptr) {
            the_module = create_module();
            if (the_module == nullptr) return nullptr;
        }
        // the_module keeps its own reference, so each import gets a new one: after the first
        // import the count is two.
        Py_INCREF(the_module);
        return the_module;
    });
}
