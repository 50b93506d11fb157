/*
 * Collects a shell command's standard output and exit code; error output is captured only if the
 * command redirects it.
 */
#include "Support/RunCommand.h"

#include <sys/wait.h>

#include <cstdio>

namespace mgtest {

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return result;
    char buf[4096];
    // Reads to the end before pclose, so a full pipe cannot block the child.
    while (size_t n = fread(buf, 1, sizeof buf, p))
        result.output.append(buf, n);
    const int status = pclose(p);
    if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace mgtest
