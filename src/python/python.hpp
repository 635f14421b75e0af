#pragma once
// The Python/C API as the module uses it: owned references, raising
// exceptions from UTF-8 texts, and the boundary that no C++ exception crosses.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <exception>
#include <new>
#include <string>
#include <type_traits>
#include <string_view>
#include <utility>

#include "driver/driver.hpp"

namespace korvo::python {

// One owned reference, released at scope exit.
class Ref {
public:
    Ref() = default;
    explicit Ref(PyObject* object) : object_(object) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Py_XDECREF(object_); }

    PyObject* get() const { return object_; }
    PyObject* release() { return std::exchange(object_, nullptr); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    PyObject* object_ = nullptr;
};

// Raises `type` with a message. Bytes that are not UTF-8 (a system error
// description in some locale) become U+FFFD rather than a decoding error.
void raise_message(PyObject* type, std::string_view message);
// Raises a TypeError; lone surrogates from the caller's own strs (keyword
// names, type names) survive the round trip through UTF-8.
void raise_type_error(std::string_view message);
// RuntimeError, or OSError with the message as its string form: for an error
// that the system reported, of the subclass that Python's own open() raises
// for it, with errno, strerror and filename set.
void raise_pending(const PendingException& exception);

// A str's text as UTF-8, lone surrogates written as their three bytes.
std::string text_of(PyObject* str);
// The name of the value's type, as `type(value).__name__` gives it.
std::string type_name_of(PyObject* value);

void raise_internal_fault(const char* what);

// A function that takes keywords, in the type of PyMethodDef's slot; the
// interpreter calls it with the keyword dictionary as METH_KEYWORDS says.
template <PyCFunctionWithKeywords F>
PyCFunction with_keywords() {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(F));
}

// Runs one entry point of the module; a C++ exception leaves as MemoryError
// (out of memory) or SystemError, never into the interpreter.
template <class Body>
auto guarded(Body&& body) noexcept -> decltype(body()) {
    using Out = decltype(body());
    static_assert(std::is_same_v<Out, PyObject*> || std::is_same_v<Out, int>);
    constexpr Out failed = [] {
        if constexpr (std::is_same_v<Out, int>) return -1;
        else return static_cast<PyObject*>(nullptr);
    }();
    try {
        return body();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& e) {
        raise_internal_fault(e.what());
    } catch (...) {
        raise_internal_fault("unknown internal fault");
    }
    return failed;
}

}  // namespace korvo::python
