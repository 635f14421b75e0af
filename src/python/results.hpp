#pragma once
// The Python objects that carry a conversion's output: made once, in memory
// prepared for being filled whole, and filled by us rather than by the
// interpreter's constructors, which copy into fresh memory (twice, on PyPy).
#include <string_view>

#include "python/python.hpp"

namespace korvo::python {

// A new bytes object holding `data`.
PyObject* bytes_result(std::string_view data);

// A new str of the UTF-8 text `utf8`. Text that is not UTF-8 raises the
// interpreter's own decoding error, as its UTF-8 constructor would.
PyObject* str_result(std::string_view utf8);

}  // namespace korvo::python
