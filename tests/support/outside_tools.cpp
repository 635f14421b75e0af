/*
 * Checks whether a program is installed by asking the shell, and runs shell commands, collecting
 * their standard output and exit status. tool_available is built from run_command and shell_quote.
 */
#include "support/outside_tools.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace korvo::test {

bool tool_available(const std::string& name) {
    return run_command("command -v " + shell_quote(name) + " >/dev/null 2>&1").exit_code == 0;
}

CommandResult run_command(const std::string& command) {
    CommandResult r;
    FILE* pipe = popen(command.c_str(), "r");
    // A failed popen returns the default result: exit_code -1 and no output.
    if (pipe == nullptr) return r;
    std::array<char, 4096> chunk{};
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) r.output.append(chunk.data(), n);
    const int status = pclose(pipe);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string shell_quote(const std::string& text) {
    std::string q = "'";
    for (char c : text) {
        // A single quote cannot appear inside single quotes, so each one closes the quote, adds an
        // escaped quote and reopens it: it's becomes 'it'\''s'.
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

}  // namespace korvo::test
