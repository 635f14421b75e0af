#pragma once
// The conversion calls shared by the module functions and the converter's
// methods: argument checks, the driver call, and the result object.
#include "python/arguments.hpp"

namespace korvo::python {

// PDF as bytes, SVG and text as str.
PyObject* call_convert(const Signature& signature, OutputFormat format, PyObject* args, PyObject* kwargs);
// None, or OSError / RuntimeError.
PyObject* call_convert_file(const Signature& signature, PyObject* args, PyObject* kwargs);
// (valid, nodes, error).
PyObject* call_validate(const Signature& signature, PyObject* args, PyObject* kwargs);

PyObject* version_text();

}  // namespace korvo::python
