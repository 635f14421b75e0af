/*
 * Binds a Python call's positional and keyword arguments to a fixed list of required parameters
 * and builds TypeError messages in the interpreter's own wording. bind_arguments checks the
 * positional count first and copies the positional items into `out`. It then places each keyword
 * by a linear search of the parameter names. It checks for gaps only after every keyword is
 * placed, so one missing-argument message lists every absent parameter at once. utf8_argument is
 * applied separately to each bound value that must be a str.
 */
#include "python/arguments.hpp"

#include <string>

#include "types/number_format.hpp"

namespace korvo::python {
namespace {

void quote(std::string& out, std::string_view name) {
    out += '\'';
    out += name;
    out += '\'';
}

// The count in the message is the parameter count, since every parameter may be given by position;
// e.g. 3 arguments to a 2-parameter signature give "... takes 2 positional arguments but 3 were
// given".
void raise_too_many(const Signature& signature, std::size_t given) {
    std::string message(signature.display_name);
    message += " takes ";
    append_uint(message, signature.parameters.size());
    message += " positional arguments but ";
    append_uint(message, given);
    message += given == 1 ? " was given" : " were given";
    raise_type_error(message);
}

// `what` carries its own leading and trailing spaces, so the message reads display name, phrase,
// quoted name.
void raise_keyword_error(const Signature& signature, std::string_view what, std::string_view name) {
    std::string message(signature.display_name);
    message += what;
    quote(message, name);
    raise_type_error(message);
}

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'".
void raise_missing(const Signature& signature, std::span<PyObject*> out) {
    std::string names;
    std::size_t missing = 0;
    for (PyObject* value : out) missing += value == nullptr;
    std::size_t listed = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != nullptr) continue;
        // Worked for three missing names: before the second, listed+1 is 2, not 3, so ", "; before
        // the third, 3 equals missing and missing is not 2, so ", and ". With two missing, the
        // second gets " and ".
        if (listed > 0) names += listed + 1 == missing ? (missing == 2 ? " and " : ", and ") : ", ";
        quote(names, signature.parameters[i]);
        ++listed;
    }
    std::string message(signature.display_name);
    message += " missing ";
    append_uint(message, missing);
    message += missing == 1 ? " required positional argument: " : " required positional arguments: ";
    message += names;
    raise_type_error(message);
}

}  // namespace

bool bind_arguments(const Signature& signature, PyObject* args, PyObject* kwargs, std::span<PyObject*> out) {
    // A null `args` counts as no positional arguments.
    const std::size_t given = args == nullptr ? 0 : static_cast<std::size_t>(PyTuple_GET_SIZE(args));
    if (given > signature.parameters.size()) {
        raise_too_many(signature, given);
        return false;
    }
    // Clearing every slot first is what lets the later passes tell a filled slot from a duplicate
    // keyword or a missing parameter.
    for (PyObject*& slot : out) slot = nullptr;
    for (std::size_t i = 0; i < given; ++i) out[i] = PyTuple_GET_ITEM(args, static_cast<Py_ssize_t>(i));
    if (kwargs != nullptr) {
        Py_ssize_t position = 0;
        PyObject* key = nullptr;
        PyObject* value = nullptr;
        while (PyDict_Next(kwargs, &position, &key, &value)) {
            // A key that is not a str stands by its type name, both for the match and in the
            // message.
            std::string name = PyUnicode_Check(key) ? text_of(key) : type_name_of(key);
            std::size_t index = 0;
            while (index < signature.parameters.size() && signature.parameters[index] != name) ++index;
            if (index == signature.parameters.size()) {
                raise_keyword_error(signature, " got an unexpected keyword argument ", name);
                return false;
            }
            // A slot already filled, by position or by an earlier keyword, makes this a duplicate.
            if (out[index] != nullptr) {
                raise_keyword_error(signature, " got multiple values for argument ", name);
                return false;
            }
            out[index] = value;
        }
    }
    for (PyObject* value : out) {
        if (value == nullptr) {
            raise_missing(signature, out);
            return false;
        }
    }
    return true;
}

std::optional<std::string_view> utf8_argument(PyObject* value, std::string_view parameter) {
    if (!PyUnicode_Check(value)) {
        std::string message = "argument ";
        quote(message, parameter);
        message += ": ";
        quote(message, type_name_of(value));
        message += " object cannot be converted to 'PyString'";
        raise_type_error(message);
        return std::nullopt;
    }
    Py_ssize_t size = 0;
    // The str keeps this buffer for its lifetime; no copy is made here.
    const char* data = PyUnicode_AsUTF8AndSize(value, &size);
    // A null buffer leaves the interpreter's own error set, so none is raised here.
    if (data == nullptr) return std::nullopt;
    return std::string_view(data, static_cast<std::size_t>(size));
}

}  // namespace korvo::python
