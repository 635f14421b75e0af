/*
 * Helpers behind route_through_functions, compiled only for PyPy. They check the instance that a
 * routed builtin function receives as its first argument and refuse arguments to parameterless
 * methods. They also install the replacement function or property on the class under the
 * descriptor's name. Every failed check raises a TypeError worded as PyPy's descriptors word it,
 * using the class's __name__.
 */
#include "python/function_methods.hpp"

#ifdef PYPY_VERSION

#include <string>

#include "types/number_format.hpp"

namespace korvo::python::function_methods {
namespace {

// If __name__ cannot be read or is not a str, the error is cleared and tp_name is used.
std::string class_name(PyObject* type) {
    Ref name(PyObject_GetAttrString(type, "__name__"));
    if (name && PyUnicode_Check(name.get())) return text_of(name.get());
    PyErr_Clear();
    return reinterpret_cast<PyTypeObject*>(type)->tp_name;
}

std::string descriptor(const char* name) {
    std::string message = "descriptor '";
    message += name;
    message += '\'';
    return message;
}

// Takes ownership of `value`; a null value from a failed construction fails with its error still
// set and leaves the class untouched.
bool replace(PyObject* type, const char* name, Ref value) {
    return value && PyObject_SetAttrString(type, name, value.get()) == 0;
}

}  // namespace

PyObject* instance_in(PyObject* type, const char* name, PyObject* args) {
    // An empty tuple means the function was called through the class with no instance.
    if (PyTuple_GET_SIZE(args) == 0) {
        raise_type_error(descriptor(name) + " of '" + class_name(type) + "' object needs an argument");
        return nullptr;
    }
    return checked_instance(type, name, PyTuple_GET_ITEM(args, 0));
}

PyObject* checked_instance(PyObject* type, const char* name, PyObject* instance) {
    // Instances of subclasses pass too, as PyObject_TypeCheck accepts subtypes.
    if (PyObject_TypeCheck(instance, reinterpret_cast<PyTypeObject*>(type))) return instance;
    raise_type_error(descriptor(name) + " requires a '" + class_name(type) + "' object but received a '" +
                     type_name_of(instance) + "'");
    return nullptr;
}

bool refuse_arguments(const char* name, PyObject* rest, PyObject* kwargs) {
    std::string message = name;
    // Keyword arguments are reported first when both kinds are given; e.g. two extra positional
    // arguments give "version() takes no arguments (2 given)".
    if (kwargs != nullptr && PyDict_Size(kwargs) > 0) {
        message += "() takes no keyword arguments";
    } else if (PyTuple_GET_SIZE(rest) > 0) {
        message += "() takes no arguments (";
        append_uint(message, static_cast<std::size_t>(PyTuple_GET_SIZE(rest)));
        message += " given)";
    } else {
        return true;
    }
    raise_type_error(message);
    return false;
}

bool replace_method(PyObject* type, PyMethodDef* function_def) {
    // With no self, the function receives the instance inside its args tuple, and the
    // instance-method wrapper binds it as a method on attribute access.
    Ref function(PyCFunction_NewEx(function_def, nullptr, nullptr));
    if (!function) return false;
    return replace(type, function_def->ml_name, Ref(PyInstanceMethod_New(function.get())));
}

bool replace_attribute(PyObject* type, const PyGetSetDef& attribute, PyMethodDef* accessors) {
    Ref getter(PyCFunction_NewEx(&accessors[0], nullptr, nullptr));
    Ref setter(PyCFunction_NewEx(&accessors[1], nullptr, nullptr));
    // The extra reference to None balances the one Ref releases, since Ref owns whichever object
    // it holds.
    Py_INCREF(Py_None);
    Ref doc(attribute.doc != nullptr ? PyUnicode_FromString(attribute.doc) : Py_None);
    if (!getter || !setter || !doc) return false;
    // The setter function serves as both fset and fdel; set_attribute tells them apart by whether
    // a value was passed.
    return replace(type, attribute.name,
                   Ref(PyObject_CallFunctionObjArgs(reinterpret_cast<PyObject*>(&PyProperty_Type), getter.get(),
                                                    setter.get(), setter.get(), doc.get(), nullptr)));
}

}  // namespace korvo::python::function_methods

#endif
