#pragma once

#include <string>

namespace mgtest {

/// What a shell command printed and how it ended.
struct CommandResult {
    std::string output;
    /// The exit code, or -1 when the process did not exit by itself (a signal).
    int exitCode = -1;
};

/// Runs `command` through the shell and waits for it; use it to start the game binary as a player would.
CommandResult RunCommand(const std::string& command);

}  // namespace mgtest
