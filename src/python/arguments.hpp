#pragma once
// Argument checking for the module's functions and methods, with the
// messages that callers see.
#include <optional>
#include <span>
#include <string_view>

#include "python/python.hpp"

namespace korvo::python {

struct Signature {
    // As messages name the function: "convert_to_pdf()", "KorvoConverter.convert_file()".
    std::string_view display_name;
    // Every parameter is required and may be given by position or keyword.
    std::span<const std::string_view> parameters;
};

// Matches the call's arguments to the parameters; `out` receives borrowed
// references in parameter order. False with a TypeError raised otherwise.
bool bind_arguments(const Signature& signature, PyObject* args, PyObject* kwargs, std::span<PyObject*> out);

// A str argument's UTF-8 text, borrowed from the str itself. Empty with an
// exception raised when the value is not a str (TypeError) or has no UTF-8
// form (the interpreter's own error).
std::optional<std::string_view> utf8_argument(PyObject* value, std::string_view parameter);

}  // namespace korvo::python
