#include "python/python.hpp"

#include <string>

namespace korvo::python {
namespace {

PyObject* decoded(std::string_view text, const char* errors) {
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), errors);
}

// The exception instantiated with the message as its only argument, so that
// its string form is exactly the message.
Ref instance_of(PyObject* type, std::string_view message, const char* errors) {
    Ref text(decoded(message, errors));
    if (!text) return {};
    return Ref(PyObject_CallOneArg(type, text.get()));
}

void raise_decoded(PyObject* type, std::string_view message, const char* errors) {
    if (Ref instance = instance_of(type, message, errors)) PyErr_SetObject(type, instance.get());
}

// How a korvo OSError is pickled (and copied): as the interpreter's own
// OSError with the same number, description and file name, which picks the
// same base class. The class itself cannot be found by its name, which
// names its base.
PyObject* reduce_os_error(PyObject*, PyObject* error) {
    Ref number(PyObject_GetAttrString(error, "errno"));
    Ref description(number ? PyObject_GetAttrString(error, "strerror") : nullptr);
    Ref filename(description ? PyObject_GetAttrString(error, "filename") : nullptr);
    if (!filename) return nullptr;
    return Py_BuildValue("(O(OOO))", PyExc_OSError, number.get(), description.get(), filename.get());
}

PyMethodDef reduce_os_error_def{"__reduce__", reduce_os_error, METH_O, nullptr};

// The subclass of `base` (OSError or one of its own subclasses) whose string
// form is its message alone: the builtin OSError.__str__ shows "[Errno N]
// description: 'file'" as soon as the file name is set. Named as its base, in
// module builtins: `type(e).__name__`, repr() and a traceback show the name
// that except clauses catch, "FileNotFoundError", as for Python's own error;
// the module has no such name to catch. Made once per base for the life of
// the process; a new reference.
PyObject* message_only_subclass(PyObject* base) {
    static PyObject* made = nullptr;  // base -> subclass
    if (!made && !(made = PyDict_New())) return nullptr;
    if (PyObject* known = PyDict_GetItemWithError(made, base)) {
        Py_INCREF(known);
        return known;
    }
    if (PyErr_Occurred()) return nullptr;
    Ref function(PyCFunction_New(&reduce_os_error_def, nullptr));
    // A builtin function in a class dict binds to nothing; this binds it to
    // the instance, as a method.
    Ref reduce(function ? PyInstanceMethod_New(function.get()) : nullptr);
    Ref name(reduce ? PyObject_GetAttrString(base, "__name__") : nullptr);
    Ref doc(name ? PyObject_GetAttrString(base, "__doc__") : nullptr);
    Ref to_str(doc ? PyObject_GetAttrString(PyExc_BaseException, "__str__") : nullptr);
    if (!to_str) return nullptr;
    Ref namespace_(Py_BuildValue("{s:s,s:O,s:O,s:O}", "__module__", "builtins", "__doc__", doc.get(), "__str__",
                                 to_str.get(), "__reduce__", reduce.get()));
    if (!namespace_) return nullptr;
    Ref subclass(PyObject_CallFunction(reinterpret_cast<PyObject*>(&PyType_Type), "O(O)O", name.get(), base,
                                       namespace_.get()));
    if (!subclass || PyDict_SetItem(made, base, subclass.get()) != 0) return nullptr;
    return subclass.release();
}

// The OSError that Python's own open() raises for the error number (OSError
// itself picks the subclass: FileNotFoundError, PermissionError, ...), with
// errno, strerror and filename set and the message as its string form.
void raise_os_error(const PendingException& exception) {
    Ref number(PyLong_FromLong(exception.os_error));
    Ref description(number ? decoded(os_error_description(exception.os_error), "replace") : nullptr);
    Ref filename(description ? decoded(exception.filename, "replace") : nullptr);
    if (!filename) return;
    Ref chosen(PyObject_CallFunctionObjArgs(PyExc_OSError, number.get(), description.get(), nullptr));
    if (!chosen) return;
    Ref type(message_only_subclass(reinterpret_cast<PyObject*>(Py_TYPE(chosen.get()))));
    if (!type) return;
    Ref instance = instance_of(type.get(), exception.message, "replace");
    if (!instance || PyObject_SetAttrString(instance.get(), "errno", number.get()) != 0 ||
        PyObject_SetAttrString(instance.get(), "strerror", description.get()) != 0 ||
        PyObject_SetAttrString(instance.get(), "filename", filename.get()) != 0) {
        return;
    }
    PyErr_SetObject(type.get(), instance.get());
}

}  // namespace

void raise_message(PyObject* type, std::string_view message) { raise_decoded(type, message, "replace"); }

void raise_type_error(std::string_view message) { raise_decoded(PyExc_TypeError, message, "surrogatepass"); }

void raise_internal_fault(const char* what) { raise_message(PyExc_SystemError, what); }

void raise_pending(const PendingException& exception) {
    if (exception.kind == PendingException::Kind::RuntimeError) {
        raise_message(PyExc_RuntimeError, exception.message);
    } else if (exception.os_error != 0) {
        raise_os_error(exception);
    } else {
        raise_message(PyExc_OSError, exception.message);
    }
}

std::string text_of(PyObject* str) {
    Ref bytes(PyUnicode_AsEncodedString(str, "utf-8", "surrogatepass"));
    if (!bytes) {
        PyErr_Clear();
        return "?";
    }
    return std::string(PyBytes_AS_STRING(bytes.get()), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.get())));
}

std::string type_name_of(PyObject* value) {
    PyTypeObject* type = Py_TYPE(value);
    Ref name(PyObject_GetAttrString(reinterpret_cast<PyObject*>(type), "__name__"));
    if (name && PyUnicode_Check(name.get())) return text_of(name.get());
    PyErr_Clear();
    std::string_view full = type->tp_name;
    std::size_t dot = full.rfind('.');
    return std::string(dot == std::string_view::npos ? full : full.substr(dot + 1));
}

}  // namespace korvo::python
