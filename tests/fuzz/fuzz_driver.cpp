// Driver lines: any bytes give a checked command or one error line, and printing the command back
// (as the driver echoes values in its replies) stays bounded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "App/ScriptCommandParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScriptCommandParser parser;
    std::string_view line(reinterpret_cast<const char*>(data), size);
    ScriptCommand command;
    std::string error;
    for (bool allowUndefined : {false, true}) {
        if (parser.Parse(line, command, error, allowUndefined)) {
            if (!command.args.is_object()) __builtin_trap();
            nlohmann::json reply = {{"type", "result"}, {"cmd", command.name}, {"args", command.args}};
            if (ScriptCommandParser::Print(reply).empty()) __builtin_trap();
        } else if (error.empty() || error.find('\n') != std::string::npos) {
            __builtin_trap();  // one line, always saying something
        }
    }
    return 0;
}
