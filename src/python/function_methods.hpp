#pragma once
// PyPy (7.3) shows no docstring and no text signature for the methods and
// attributes of a C extension type; it shows them for builtin functions and
// properties. There a class's methods are therefore builtin functions that
// take the instance as their first argument, made methods by an
// instance-method wrapper, and its attributes properties over builtin
// functions. Calls, results and errors stay those of the descriptors they
// replace, PyPy's texts included.
#include "python/python.hpp"

#ifdef PYPY_VERSION

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace korvo::python {
namespace function_methods {

// The instance that opens `args` (or the single `instance`), checked as
// PyPy's method descriptor checks it; null with a TypeError.
PyObject* instance_in(PyObject* type, const char* name, PyObject* args);
PyObject* checked_instance(PyObject* type, const char* name, PyObject* instance);
// A method without parameters refuses any argument with PyPy's texts.
bool refuse_arguments(const char* name, PyObject* rest, PyObject* kwargs);
// Put `name` in the class in the place of its descriptor, which keeps the
// order of the class dictionary.
bool replace_method(PyObject* type, PyMethodDef* function_def);
bool replace_attribute(PyObject* type, const PyGetSetDef& attribute, PyMethodDef* accessors);

template <auto& Table>
constexpr std::size_t kEntries = std::extent_v<std::remove_reference_t<decltype(Table)>> - 1;  // without the sentinel

// The class whose tables are routed; set once, alive for the process.
template <auto& Methods>
inline PyObject* owner = nullptr;

template <auto& Methods, std::size_t I>
PyObject* call_method(PyObject*, PyObject* args, PyObject* kwargs) {
    return guarded([&]() -> PyObject* {
        const PyMethodDef& def = Methods[I];
        PyObject* self = instance_in(owner<Methods>, def.ml_name, args);
        if (self == nullptr) return nullptr;
        Ref rest(PyTuple_GetSlice(args, 1, PyTuple_GET_SIZE(args)));
        if (!rest) return nullptr;
        if (def.ml_flags & METH_NOARGS) {
            if (!refuse_arguments(def.ml_name, rest.get(), kwargs)) return nullptr;
            return def.ml_meth(self, nullptr);
        }
        auto body = reinterpret_cast<PyCFunctionWithKeywords>(reinterpret_cast<void (*)()>(def.ml_meth));
        return body(self, rest.get(), kwargs);
    });
}

template <auto& Methods, auto& Attributes, std::size_t I>
PyObject* get_attribute(PyObject*, PyObject* instance) {
    return guarded([&]() -> PyObject* {
        const PyGetSetDef& def = Attributes[I];
        if (checked_instance(owner<Methods>, def.name, instance) == nullptr) return nullptr;
        return def.get(instance, def.closure);
    });
}

// The setter with a value, the deleter without one.
template <auto& Methods, auto& Attributes, std::size_t I>
PyObject* set_attribute(PyObject*, PyObject* args) {
    return guarded([&]() -> PyObject* {
        const PyGetSetDef& def = Attributes[I];
        PyObject* instance = nullptr;
        PyObject* value = nullptr;
        if (!PyArg_UnpackTuple(args, def.name, 1, 2, &instance, &value)) return nullptr;
        if (checked_instance(owner<Methods>, def.name, instance) == nullptr) return nullptr;
        if (def.set(instance, value, def.closure) != 0) return nullptr;
        Py_RETURN_NONE;
    });
}

// Routes every method of `Methods` (METH_NOARGS or METH_VARARGS |
// METH_KEYWORDS) and every attribute of `Attributes` of the class `type`,
// made from these tables, through builtin functions.
template <auto& Methods, auto& Attributes>
bool route_through_functions(PyObject* type) {
    // The functions keep pointers to their definitions.
    static std::array<PyMethodDef, kEntries<Methods>> function_defs{};
    static std::array<std::array<PyMethodDef, 2>, kEntries<Attributes>> accessor_defs{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((function_defs[I] = {Methods[I].ml_name, with_keywords<call_method<Methods, I>>(),
                              METH_VARARGS | METH_KEYWORDS, Methods[I].ml_doc}),
         ...);
    }(std::make_index_sequence<kEntries<Methods>>());
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((accessor_defs[I] = {{{Attributes[I].name, get_attribute<Methods, Attributes, I>, METH_O, nullptr},
                               {Attributes[I].name, set_attribute<Methods, Attributes, I>, METH_VARARGS, nullptr}}}),
         ...);
    }(std::make_index_sequence<kEntries<Attributes>>());
    Py_INCREF(type);
    owner<Methods> = type;
    for (PyMethodDef& def : function_defs) {
        if (!replace_method(type, &def)) return false;
    }
    for (std::size_t i = 0; i < accessor_defs.size(); ++i) {
        if (!replace_attribute(type, Attributes[i], accessor_defs[i].data())) return false;
    }
    return true;
}

}  // namespace function_methods

using function_methods::route_through_functions;

}  // namespace korvo::python

#endif
