#include "python/results.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "types/unicode.hpp"

namespace korvo::python {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Eight bytes of `text` from `pos` when all of them are ASCII.
bool ascii_word_at(std::string_view text, std::size_t pos, std::uint64_t& word) {
    if (text.size() - pos < 8) return false;
    std::memcpy(&word, text.data() + pos, 8);
    return (word & kHighBits) == 0;
}

struct TextShape {
    std::size_t length = 0;  // code points
    char32_t max_char = 0;
    bool valid = true;
};

TextShape shape_of(std::string_view text) {
    TextShape shape;
    std::size_t pos = 0;
    std::uint64_t word = 0;
    while (pos < text.size()) {
        if (ascii_word_at(text, pos, word)) {
            pos += 8;
            shape.length += 8;
            continue;
        }
        const Utf8Char ch = decode_utf8(text, pos);
        if (!ch.valid) {
            shape.valid = false;
            return shape;
        }
        shape.max_char = std::max(shape.max_char, ch.code_point);
        shape.length += 1;
        pos += ch.length;
    }
    return shape;
}

// Valid UTF-8 to code units of a kind wide enough for every character.
template <class Char>
void decode_into(std::string_view text, Char* out) {
    std::size_t pos = 0;
    std::uint64_t word = 0;
    while (pos < text.size()) {
        if (ascii_word_at(text, pos, word)) {
            for (std::size_t k = 0; k < 8; ++k) out[k] = static_cast<unsigned char>(text[pos + k]);
            out += 8;
            pos += 8;
            continue;
        }
        const Utf8Char ch = decode_utf8(text, pos);
        *out++ = static_cast<Char>(ch.code_point);
        pos += ch.length;
    }
}

// A str of `length` characters of at most `max_char`, its characters written
// by us into prepared memory. The interpreter then only reads them.
template <class Char>
PyObject* filled_str(std::string_view utf8, std::size_t length, Py_UCS4 max_char) {
    PyObject* str = PyUnicode_New(static_cast<Py_ssize_t>(length), max_char);
    if (str == nullptr) return nullptr;
    auto* data = static_cast<Char*>(PyUnicode_DATA(str));
    prepare_output_buffer(data, length * sizeof(Char));
    if constexpr (sizeof(Char) == 1) {
        if (!utf8.empty() && max_char < 0x80) {
            std::memcpy(data, utf8.data(), utf8.size());
            return str;
        }
    }
    decode_into(utf8, data);
    return str;
}

}  // namespace

PyObject* bytes_result(std::string_view data) {
    if (data.size() > static_cast<std::size_t>(PY_SSIZE_T_MAX)) return PyErr_NoMemory();
    PyObject* bytes = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(data.size()));
    if (bytes == nullptr || data.empty()) return bytes;
    char* out = PyBytes_AS_STRING(bytes);
    prepare_output_buffer(out, data.size());
    std::memcpy(out, data.data(), data.size());
    return bytes;
}

PyObject* str_result(std::string_view utf8) {
    if (utf8.size() > static_cast<std::size_t>(PY_SSIZE_T_MAX)) return PyErr_NoMemory();
    const TextShape shape = shape_of(utf8);
    if (!shape.valid) return PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), nullptr);
    if (shape.max_char < 0x80) return filled_str<Py_UCS1>(utf8, shape.length, 0x7F);
#ifdef PYPY_VERSION
    // PyPy makes its own UTF-8 form of the characters when the str first
    // reaches Python code. From four-byte characters it does so about twice
    // as fast as from one- or two-byte ones, touching half as much fresh
    // memory (bench/pyfloor). The four-byte copy stays with the str while it
    // lives; C code that reads the str later finds it valid, since PyPy does
    // not insist on the narrowest kind.
    return filled_str<Py_UCS4>(utf8, shape.length, 0x10FFFF);
#else
    // CPython compares and hashes strs by their kind: only the narrowest
    // kind for the characters makes a str equal to the same text made in
    // Python.
    if (shape.max_char <= 0xFF) return filled_str<Py_UCS1>(utf8, shape.length, shape.max_char);
    if (shape.max_char <= 0xFFFF) return filled_str<Py_UCS2>(utf8, shape.length, shape.max_char);
    return filled_str<Py_UCS4>(utf8, shape.length, shape.max_char);
#endif
}

}  // namespace korvo::python
