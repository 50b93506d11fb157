#pragma once

#include <string>

/// Cuts a part out of a drawn code and pastes it into a format text.
class CodePart {
public:
    /// The `length` characters of `code` from `start`, cut to what the code has.
    static std::string Cut(const std::string& code, int start, int length) {
        if (start < 0 || length <= 0 || std::size_t(start) >= code.size()) return {};
        return code.substr(std::size_t(start), std::size_t(length));
    }

    /// Every {0} of `format` replaced by `part`.
    static std::string Paste(std::string format, const std::string& part) {
        for (std::size_t at = format.find("{0}"); at != std::string::npos;
             at = format.find("{0}", at + part.size()))
            format.replace(at, 3, part);
        return format;
    }
};
