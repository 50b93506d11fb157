#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Replay/Replay.h"

namespace mg {

/// The replay file: compact (varints, a table of the axis and button names, a flag for a frame as
/// long as the one before), versioned, and closed by a CRC-32 of everything before it.
///
///     "MGRP" u8:format  str:gameVersion  varint:seed  zigzag:startEpochMicros  str:startScene
///     f32:screenWidth f32:screenHeight  varint:n {str:name str:bytes}  varint:n {str}
///     varint:frames { u8:flags [f32:delta] [zigzag:wallStep] u32:hash [varint:n {event}] }
///     u32:crc32
///
/// An event is u8:kind then its fields; a name or a source is an index into the table.
class ReplayFile {
public:
    /// Why a file was refused.
    enum class Refusal { None, Unreadable, Damaged, OtherVersion };

    static constexpr unsigned char kFormat = 1;
    /// Larger than any run a player keeps: an hour at 60 frames a second is a few megabytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
    /// Most frames and inputs a replay holds: hours of play, and a bound on what a damaged file can
    /// make a reader allocate.
    static constexpr std::size_t kMaxFrames = 1'000'000;
    static constexpr std::size_t kMaxInputs = 4'000'000;
    static constexpr std::size_t kMaxFrameInputs = 4096;

    static std::string Encode(const Replay& replay);
    /// The replay in `bytes`, or nullopt with one line in `error` saying why. A replay of a game
    /// version other than `version` is refused as OtherVersion before its frames are read.
    static std::optional<Replay> Decode(std::string_view bytes, std::string_view version, std::string* error,
                                        Refusal* why = nullptr);
    /// Writes atomically: the file holds the old replay or the new one, never a mix.
    static bool Write(const std::filesystem::path& file, const Replay& replay, std::string* error = nullptr);
    /// Reads and decodes; the error names the file.
    static std::optional<Replay> Read(const std::filesystem::path& file, std::string_view version,
                                      std::string* error, Refusal* why = nullptr);
};

}  // namespace mg
