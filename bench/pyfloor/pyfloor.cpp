// A minimal extension module that hands a large result to Python by each of
// the routes the C API offers, so that the interpreter's own cost of a result
// can be told apart from korvo's. bench/pyfloor/run builds it for each
// interpreter and times every route.
//
// Every route first makes its data (lines of 80 bytes, some starting with an
// em dash) in prepared memory, as korvo's writers leave their output, unless
// it writes in place. pyfloor.timings() then gives the seconds from entry
// until the data was ready (0 when written in place) and until the return.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_entry;
double g_made = 0;
double g_inside = 0;

double since_entry() { return std::chrono::duration<double>(Clock::now() - g_entry).count(); }

struct Timed {
    Timed() {
        g_entry = Clock::now();
        g_made = 0;
    }
    ~Timed() { g_inside = since_entry(); }
};

#ifndef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = 23;
#else
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#endif

// Huge pages for the whole 2 MiB pages inside the buffer, then every page
// made present.
void prepare(void* data, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t huge = std::uintptr_t{2} << 20;
    std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
    std::uintptr_t last = (start + bytes) & ~(huge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    first = (start + 4095) & ~std::uintptr_t{4095};
    last = (start + bytes) & ~std::uintptr_t{4095};
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, kPopulateWrite);
}

// Lines of 79 bytes and a line feed; every `dash_every`-th line (0: none)
// starts with an em dash in place of its first three bytes.
void fill(char* out, std::size_t size, std::size_t dash_every) {
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz <g id=\"page\"> 0123456789";
    char lines[50][80];
    for (std::size_t l = 0; l < 50; ++l)
        for (std::size_t k = 0; k < 80; ++k) lines[l][k] = k == 79 ? '\n' : kAlphabet[(l + k) % 50];
    std::size_t line = 0;
    for (std::size_t i = 0; i < size; i += 80, ++line) {
        const std::size_t n = size - i < 80 ? size - i : 80;
        std::memcpy(out + i, lines[line % 50], n);
        if (dash_every != 0 && line % dash_every == 0 && n >= 3) std::memcpy(out + i, "\xE2\x80\x94", 3);
    }
}

std::string make(std::size_t size, std::size_t dash_every) {
    std::string s;
    s.reserve(size);
    prepare(s.data(), size);
    s.resize(size);
    fill(s.data(), size, dash_every);
    g_made = since_entry();
    return s;
}

std::size_t code_points(std::string_view in) {
    std::size_t n = 0;
    for (unsigned char c : in) n += (c & 0xC0) != 0x80;
    return n;
}

// Well-formed UTF-8 of at most three bytes a character, to `Char` units.
template <class Char>
void decode(std::string_view in, Char* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = p + in.size();
    while (p < end) {
        if (*p < 0x80) {
            *out++ = *p++;
        } else if (*p < 0xE0) {
            *out++ = static_cast<Char>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            *out++ = static_cast<Char>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        }
    }
}

PyObject* no_such_route() {
    PyErr_SetString(PyExc_ValueError, "no such route");
    return nullptr;
}

// make_bytes(route, size) -> bytes or None
PyObject* make_bytes(PyObject*, PyObject* args) {
    Timed timed;
    const char* route_name = nullptr;
    Py_ssize_t size = 0;
    if (!PyArg_ParseTuple(args, "sn", &route_name, &size)) return nullptr;
    const std::string_view route(route_name);
    const auto n = static_cast<std::size_t>(size);
    if (route == "new+fill") {  // the object first, written in place
        PyObject* b = PyBytes_FromStringAndSize(nullptr, size);
        if (b == nullptr) return nullptr;
        prepare(PyBytes_AS_STRING(b), n);
        fill(PyBytes_AS_STRING(b), n, 0);
        return b;
    }
    const std::string s = make(n, 0);
    if (route == "none") Py_RETURN_NONE;
    if (route == "copy") return PyBytes_FromStringAndSize(s.data(), size);
    if (route == "new+copy" || route == "new+copy/plain") {  // the object first, copied into once
        PyObject* b = PyBytes_FromStringAndSize(nullptr, size);
        if (b == nullptr) return nullptr;
        if (route == "new+copy") prepare(PyBytes_AS_STRING(b), n);
        std::memcpy(PyBytes_AS_STRING(b), s.data(), n);
        return b;
    }
    return no_such_route();
}

PyObject* decoded_by_interpreter(PyObject* source) {
    if (source == nullptr) return nullptr;
    PyObject* s = PyUnicode_FromEncodedObject(source, "utf-8", "strict");
    Py_DECREF(source);
    return s;
}

// PyUnicode_New with `max_char`, its characters decoded in place (in
// prepared memory unless `plain`).
template <class Char>
PyObject* new_str(std::string_view s, std::size_t length, Py_UCS4 max_char, bool plain = false) {
    PyObject* u = PyUnicode_New(static_cast<Py_ssize_t>(length), max_char);
    if (u == nullptr) return nullptr;
    auto* data = static_cast<Char*>(PyUnicode_DATA(u));
    if (!plain) prepare(data, sizeof(Char) * length);
    if (sizeof(Char) == 1) std::memcpy(data, s.data(), s.size());
    else decode(s, data);
    return u;
}

// make_str(route, size, dash_every) -> str or None
PyObject* make_str(PyObject*, PyObject* args) {
    Timed timed;
    const char* route_name = nullptr;
    Py_ssize_t size = 0;
    Py_ssize_t dash_every = 0;
    if (!PyArg_ParseTuple(args, "snn", &route_name, &size, &dash_every)) return nullptr;
    const std::string_view route(route_name);
    const std::string s = make(static_cast<std::size_t>(size), static_cast<std::size_t>(dash_every));
    if (route == "none") Py_RETURN_NONE;
    if (route == "from-utf8") return PyUnicode_FromStringAndSize(s.data(), size);
    if (route == "decode-utf8") return PyUnicode_DecodeUTF8(s.data(), size, "strict");
    const std::size_t length = code_points(s);
    const bool ascii = length == s.size();
    if (route == "new") {  // the smallest kind
        if (ascii) return new_str<Py_UCS1>(s, length, 127);
        return new_str<Py_UCS2>(s, length, 0xFFFF);
    }
    if (route == "new/plain") {
        if (ascii) return new_str<Py_UCS1>(s, length, 127, true);
        return new_str<Py_UCS2>(s, length, 0xFFFF, true);
    }
    if (route == "new-ucs4") return new_str<Py_UCS4>(s, length, 0x10FFFF);
    if (route == "new-ucs4/plain") return new_str<Py_UCS4>(s, length, 0x10FFFF, true);
    if (route == "kind-and-data") {
        if (ascii) return PyUnicode_FromKindAndData(PyUnicode_1BYTE_KIND, s.data(), size);
        std::vector<Py_UCS2> wide(length);
        decode(s, wide.data());
        return PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, wide.data(), static_cast<Py_ssize_t>(length));
    }
    if (route == "bytes+decode") {  // a bytes object, decoded by the interpreter
        PyObject* b = PyBytes_FromStringAndSize(nullptr, size);
        if (b == nullptr) return nullptr;
        std::memcpy(PyBytes_AS_STRING(b), s.data(), s.size());
        return decoded_by_interpreter(b);
    }
    if (route == "memoryview+decode") {  // our buffer, decoded by the interpreter
        return decoded_by_interpreter(PyMemoryView_FromMemory(const_cast<char*>(s.data()), size, PyBUF_READ));
    }
    return no_such_route();
}

// take_str(route, text) -> int: what reading a str argument costs.
PyObject* take_str(PyObject*, PyObject* args) {
    Timed timed;
    const char* route_name = nullptr;
    PyObject* text = nullptr;
    if (!PyArg_ParseTuple(args, "sU", &route_name, &text)) return nullptr;
    const std::string_view route(route_name);
    if (route == "none") return PyLong_FromSsize_t(0);
    if (route == "as-utf8") {  // borrowed from the str
        Py_ssize_t size = 0;
        if (PyUnicode_AsUTF8AndSize(text, &size) == nullptr) return nullptr;
        return PyLong_FromSsize_t(size);
    }
    if (route == "encode") {  // a new bytes object
        PyObject* b = PyUnicode_AsUTF8String(text);
        if (b == nullptr) return nullptr;
        const Py_ssize_t size = PyBytes_Size(b);
        Py_DECREF(b);
        return PyLong_FromSsize_t(size);
    }
    return no_such_route();
}

PyObject* timings(PyObject*, PyObject*) { return Py_BuildValue("dd", g_made, g_inside); }

PyMethodDef methods[] = {
    {"make_bytes", make_bytes, METH_VARARGS, nullptr},
    {"make_str", make_str, METH_VARARGS, nullptr},
    {"take_str", take_str, METH_VARARGS, nullptr},
    {"timings", timings, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module = {PyModuleDef_HEAD_INIT, "pyfloor", nullptr, -1, methods, nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit_pyfloor() { return PyModule_Create(&module); }
