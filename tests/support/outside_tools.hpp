#pragma once
// Outside programs that judge what the system writes (qpdf, poppler's tools,
// xmllint, rsvg-convert): whether one is installed, and running one.
#include <gtest/gtest.h>

#include <string>

namespace korvo::test {

bool tool_available(const std::string& name);

struct CommandResult {
    int exit_code = -1;  // -1 when the command did not exit normally
    std::string output;  // standard output only
};
// Runs `command` through the shell.
CommandResult run_command(const std::string& command);

// `text` as one shell word.
std::string shell_quote(const std::string& text);

}  // namespace korvo::test

// Skips the test when the program is not installed.
#define REQUIRE_TOOL(name)                                                                      \
    do {                                                                                        \
        if (!::korvo::test::tool_available(name)) GTEST_SKIP() << (name) << " is not installed"; \
    } while (false)
