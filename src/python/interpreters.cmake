# The Python interpreters to build the module for, each asked for its header
# folder and its extension-module suffix. Entries are TAG=PROGRAM; a program
# that is missing or has no headers is skipped.
set(KORVO_PYTHON_INTERPRETERS "pypy3=pypy3;cpython=/usr/bin/python3"
    CACHE STRING "Interpreters to build the Python module for, as TAG=PROGRAM")

# Sets KORVO_PYTHON_TAGS and, per tag, KORVO_PYTHON_<tag>_EXECUTABLE,
# KORVO_PYTHON_<tag>_INCLUDE and KORVO_PYTHON_<tag>_SUFFIX in the caller's scope.
function(korvo_find_python_interpreters)
  set(tags)
  foreach(entry IN LISTS KORVO_PYTHON_INTERPRETERS)
    string(FIND "${entry}" "=" eq)
    if(eq LESS 1)
      message(FATAL_ERROR "KORVO_PYTHON_INTERPRETERS entry '${entry}' is not TAG=PROGRAM")
    endif()
    string(SUBSTRING "${entry}" 0 ${eq} tag)
    math(EXPR after "${eq} + 1")
    string(SUBSTRING "${entry}" ${after} -1 program)
    find_program(executable_${tag} NAMES "${program}" NO_CACHE)
    if(NOT executable_${tag})
      message(WARNING "Python module: ${program} not found; no module for ${tag}")
      continue()
    endif()
    set(executable "${executable_${tag}}")
    execute_process(
      COMMAND "${executable}" -c
        "import sysconfig; print(sysconfig.get_paths()['include']); print(sysconfig.get_config_var('EXT_SUFFIX'))"
      OUTPUT_VARIABLE answer RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" answer "${answer}")
    list(LENGTH answer lines)
    if(NOT status EQUAL 0 OR NOT lines EQUAL 2)
      message(WARNING "Python module: ${executable} did not report its headers; no module for ${tag}")
      continue()
    endif()
    list(GET answer 0 include)
    list(GET answer 1 suffix)
    if(NOT EXISTS "${include}/Python.h")
      message(WARNING "Python module: no ${include}/Python.h (install the interpreter's -dev package); no module for ${tag}")
      continue()
    endif()
    list(APPEND tags ${tag})
    set(KORVO_PYTHON_${tag}_EXECUTABLE "${executable}" PARENT_SCOPE)
    set(KORVO_PYTHON_${tag}_INCLUDE "${include}" PARENT_SCOPE)
    set(KORVO_PYTHON_${tag}_SUFFIX "${suffix}" PARENT_SCOPE)
  endforeach()
  set(KORVO_PYTHON_TAGS ${tags} PARENT_SCOPE)
endfunction()
