#pragma once
#include "python/python.hpp"

namespace korvo::python {

// A new reference to the class KorvoConverter, made from its PyType_Spec;
// null with the interpreter's error set.
PyObject* new_converter_class();

}  // namespace korvo::python
