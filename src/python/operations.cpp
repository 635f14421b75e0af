#include "python/operations.hpp"

#include <array>

#include "python/results.hpp"
#include "types/version.hpp"

namespace korvo::python {
namespace {

constexpr std::string_view kVersion = "korvo-python " KORVO_VERSION;

PyObject* new_str(std::string_view text) {
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// Runs the interpreter's pending signal handlers when a signal interrupted a
// blocking open, read or write of convert_file (a FIFO without a writer waits
// for ever), as the interpreter's own I/O does, and once more just before the
// new output replaces the old one, for a signal that came while the call
// converted; a handler that raised, as on Ctrl-C, stops the call with its
// exception, and the old output stays.
bool run_signal_handlers(void*) {
    if (PyErr_CheckSignals() != 0) return false;
#ifdef PYPY_VERSION
    // PyPy's PyErr_CheckSignals runs handlers only the first time within one
    // call from Python; later signals wait for its bytecode loop, which
    // running an empty piece of code enters. It runs on every file
    // conversion, so it is compiled once; never released, as it would
    // outlive the interpreter at exit.
    static PyObject* nothing = nullptr;
    static PyObject* globals = nullptr;
    if (!nothing && !(nothing = Py_CompileString("pass", "<signals>", Py_file_input))) return false;
    if (!globals && !(globals = PyDict_New())) return false;
    return static_cast<bool>(Ref(PyEval_EvalCode(nothing, globals, globals)));
#else
    return true;
#endif
}

// Error texts are shown, not processed: a stray byte must not turn a verdict
// into a decoding error.
PyObject* new_message_str(std::string_view text) {
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
}

}  // namespace

PyObject* call_convert(const Signature& signature, OutputFormat format, PyObject* args, PyObject* kwargs) {
    std::array<PyObject*, 1> bound{};
    if (!bind_arguments(signature, args, kwargs, bound)) return nullptr;
    auto fo_xml = utf8_argument(bound[0], signature.parameters[0]);
    if (!fo_xml) return nullptr;
    auto output = convert_string(format, *fo_xml);
    if (!output) {
        raise_pending(to_runtime_error(std::move(output.error())));
        return nullptr;
    }
    if (format == OutputFormat::Pdf) return bytes_result(*output);
    return str_result(*output);
}

PyObject* call_convert_file(const Signature& signature, PyObject* args, PyObject* kwargs) {
    std::array<PyObject*, 2> bound{};
    if (!bind_arguments(signature, args, kwargs, bound)) return nullptr;
    auto input_path = utf8_argument(bound[0], signature.parameters[0]);
    if (!input_path) return nullptr;
    auto output_path = utf8_argument(bound[1], signature.parameters[1]);
    if (!output_path) return nullptr;
    auto converted = convert_file(*input_path, *output_path, InterruptHandler{run_signal_handlers, nullptr});
    if (!converted) {
        // A stopped call leaves the signal handler's exception as it is.
        if (auto pending = to_pending_exception(std::move(converted.error()))) raise_pending(*pending);
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* call_validate(const Signature& signature, PyObject* args, PyObject* kwargs) {
    std::array<PyObject*, 1> bound{};
    if (!bind_arguments(signature, args, kwargs, bound)) return nullptr;
    auto fo_xml = utf8_argument(bound[0], signature.parameters[0]);
    if (!fo_xml) return nullptr;
    ValidationOutcome outcome = validate(*fo_xml);
    Ref valid(PyBool_FromLong(outcome.valid ? 1 : 0));
    Ref nodes(PyLong_FromUnsignedLongLong(outcome.nodes));
    if (!nodes) return nullptr;
    Ref error;
    if (outcome.error) {
        error = Ref(new_message_str(*outcome.error));
        if (!error) return nullptr;
    } else {
        Py_INCREF(Py_None);
        error = Ref(Py_None);
    }
    Ref verdict(PyTuple_New(3));
    if (!verdict) return nullptr;
    PyTuple_SET_ITEM(verdict.get(), 0, valid.release());
    PyTuple_SET_ITEM(verdict.get(), 1, nodes.release());
    PyTuple_SET_ITEM(verdict.get(), 2, error.release());
    return verdict.release();
}

PyObject* version_text() { return new_str(kVersion); }

}  // namespace korvo::python
