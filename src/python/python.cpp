#include "python/python.hpp"

#include <string>

namespace korvo::python {
namespace {

void raise_decoded(PyObject* type, std::string_view message, const char* errors) {
    Ref text(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), errors));
    if (!text) return;
    // Instantiated with the message as its only argument, so that the
    // exception's string form is exactly the message.
    Ref instance(PyObject_CallOneArg(type, text.get()));
    if (!instance) return;
    PyErr_SetObject(type, instance.get());
}

}  // namespace

void raise_message(PyObject* type, std::string_view message) { raise_decoded(type, message, "replace"); }

void raise_type_error(std::string_view message) { raise_decoded(PyExc_TypeError, message, "surrogatepass"); }

void raise_internal_fault(const char* what) { raise_message(PyExc_SystemError, what); }

void raise_pending(const PendingException& exception) {
    PyObject* type = exception.kind == PendingException::Kind::OSError ? PyExc_OSError : PyExc_RuntimeError;
    raise_message(type, exception.message);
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
