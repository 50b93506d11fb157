/*
 * Turns a recorded run into one compact byte string and back, and moves that string to and from
 * disk. Encode first gathers the input names into a table, then writes each frame relative to the
 * one before it, and closes with a checksum. Decode mirrors that field by field, so a change to
 * the order or width of a field has to be made on both sides. It checks the checksum, the format
 * and the game version before reading further, and it returns either a complete replay or nothing.
 */
#include "Platform/Replay/ReplayFile.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>

#include "Platform/Files/Files.h"

namespace mg {
namespace {

constexpr char kMagic[4] = {'M', 'G', 'R', 'P'};
// Frame flags.
constexpr unsigned char kSameDelta = 1, kSameWallStep = 2, kHasEvents = 4, kKnownFlags = 7;
// Clock readings beyond this many microseconds (about 126 years either way) are damage, and
// within it the clock's nanoseconds cannot overflow.
constexpr std::int64_t kMaxMicros = 4'000'000'000'000'000;

// A version as a line can show it: what a damaged or foreign file holds there may be anything.
std::string Shown(std::string_view text) {
    std::string out;
    // substr clamps, so shorter text passes through whole. Bytes of 0x80 and above become '?'
    // whether char is signed or not.
    for (char c : text.substr(0, 40))
        out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    if (text.size() > 40) out += "...";
    return out.empty() ? "(none)" : out;
}

// Table-driven, least significant bit first. The table is built once, on the first call; each
// input byte then costs one lookup. Empty input gives 0.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends fields to a growing string. Fixed-width numbers go out lowest byte first whatever the
// host's byte order, because they are built by shifting.
struct Writer {
    std::string out;
    void U8(unsigned char v) { out.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<unsigned char>(v >> (8 * i)));
    }
    // Seven bits a byte, lowest group first, with the top bit set on all but the last byte. 300
    // becomes 0xAC 0x02: its low seven bits 0x2C with the top bit added, then 300 >> 7 = 2. Zero
    // still takes one byte.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<unsigned char>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<unsigned char>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. Without it, -1 would fill all ten bytes of a varint.
    void Zig(std::int64_t v) {
        Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Str(std::string_view s) {
        Var(s.size());
        out.append(s);
    }
};

// A cursor over bytes it does not own, so they must outlive it. Each read checks what is left
// before it moves, returns false on failure, and leaves the reason in `error`.
struct Reader {
    Reader(std::string_view bytes, std::size_t from) : in(bytes), at(from) {}
    std::string_view in;
    std::size_t at = 0;
    std::string error;

    bool Fail(std::string why) {
        // The first failure is kept, since later ones may merely follow from it. Returning false
        // lets a caller fail and return in one statement.
        if (error.empty()) error = std::move(why) + " at byte " + std::to_string(at);
        return false;
    }
    // Relies on `at` never passing the end; otherwise the unsigned subtraction would wrap to a
    // huge number.
    std::size_t left() const { return in.size() - at; }
    bool U8(unsigned char& v) {
        if (left() < 1) return Fail("it ends early");
        v = static_cast<unsigned char>(in[at++]);
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (left() < 4) return Fail("it ends early");
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(static_cast<unsigned char>(in[at++])) << (8 * i);
        return true;
    }
    bool Var(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            unsigned char b = 0;
            if (!U8(b)) return false;
            // Nine bytes carry 63 bits, so the tenth has room for one. A larger value there would
            // overflow 64 bits or ask for an eleventh byte.
            if (shift == 63 && b > 1) return Fail("a number is too long");
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return Fail("a number is too long");
    }
    bool Zig(std::int64_t& v) {
        std::uint64_t u = 0;
        if (!Var(u)) return false;
        // Undoes Writer::Zig: the low bit selects a mask of all ones or zero. For 3 that is 1 ^ -1
        // = -2.
        v = static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
        return true;
    }
    // A count of things each at least `least` bytes long, so a damaged count cannot ask for more
    // than the file holds.
    bool Count(std::size_t& n, std::size_t least, const char* what) {
        std::uint64_t v = 0;
        if (!Var(v)) return false;
        // Divides what is left instead of multiplying the count, which could overflow. With 12
        // bytes left and 5 a piece, 2 pass and 3 are refused.
        if (v > left() / least) return Fail(std::string("it counts more ") + what + " than it holds");
        n = static_cast<std::size_t>(v);
        return true;
    }
    bool F32(float& v) {
        std::uint32_t bits = 0;
        if (!U32(bits)) return false;
        v = std::bit_cast<float>(bits);
        // Keeps NaN and infinity out of positions, axis values and screen sizes. Frame lengths are
        // read as raw bits instead and get their own range check in Decode.
        if (!std::isfinite(v)) return Fail("a number is not finite");
        return true;
    }
    bool Str(std::string& s) {
        std::size_t n = 0;
        // Having passed Count, n fits in the bytes left, so the slice and the advance below stay
        // in bounds. A length of zero gives an empty string.
        if (!Count(n, 1, "letters")) return false;
        s.assign(in.substr(at, n));
        at += n;
        return true;
    }
};

// Numbers distinct strings in the order they are first seen. The map answers lookups, and the list
// keeps the order in which the table is written.
class Names {
public:
    std::uint64_t Index(const std::string& s) {
        // The size before the push is the position the new string will take. A repeated string
        // keeps its first number: "a", "b", "a" give 0, 1, 0.
        auto [it, added] = _index.try_emplace(s, _list.size());
        if (added) _list.push_back(s);
        return it->second;
    }
    const std::vector<std::string>& list() const { return _list; }

private:
    std::map<std::string, std::uint64_t> _index;
    std::vector<std::string> _list;
};

// Has to run before the table is written and to cover the same fields that WriteEvent looks up. A
// name first met in WriteEvent would get an index past the end of the table already in the output,
// and Decode would refuse the file.
void CollectNames(const Replay& r, Names& names) {
    for (const ReplayFrame& f : r.frames)
        for (const InputEvent& e : f.events)
            switch (e.kind) {
                case InputEvent::Kind::AxisSource:
                case InputEvent::Kind::Button:
                    names.Index(e.name);
                    names.Index(e.source);
                    break;
                case InputEvent::Kind::AxisDelta:
                    names.Index(e.name);
                    break;
                // These kinds put nothing in the table; a command's name is written in full with
                // its event.
                default:
                    break;
            }
}

// Writes the kind, then just the fields that kind uses, in the order ReadEvent takes them. Fields
// of other kinds are dropped.
void WriteEvent(Writer& w, Names& names, const InputEvent& e) {
    w.U8(static_cast<unsigned char>(e.kind));
    switch (e.kind) {
        case InputEvent::Kind::Touch:
            w.Zig(e.finger);
            w.U8(static_cast<unsigned char>(e.phase));
            w.F32(e.position.x);
            w.F32(e.position.y);
            break;
        case InputEvent::Kind::AxisSource:
            w.Var(names.Index(e.name));
            w.Var(names.Index(e.source));
            w.F32(e.value);
            break;
        case InputEvent::Kind::AxisDelta:
            w.Var(names.Index(e.name));
            w.F32(e.value);
            break;
        case InputEvent::Kind::Button:
            w.Var(names.Index(e.name));
            w.Var(names.Index(e.source));
            w.U8(e.held ? 1 : 0);
            break;
        case InputEvent::Kind::Command:
            w.Str(e.name);
            break;
        case InputEvent::Kind::ScreenSize:
            w.F32(e.position.x);
            w.F32(e.position.y);
            break;
    }
}

// Reads one event, with its names resolved through the table. On false, `e` may be partly filled,
// and the reason is in the reader.
bool ReadEvent(Reader& r, const std::vector<std::string>& names, InputEvent& e) {
    unsigned char kind = 0;
    if (!r.U8(kind)) return false;
    // Checked before the cast, so the switch below sees just the kinds below kKinds.
    if (kind >= InputEvent::kKinds) return r.Fail("an input of unknown kind " + std::to_string(kind));
    e.kind = static_cast<InputEvent::Kind>(kind);
    auto name = [&](std::string& out) {
        std::uint64_t i = 0;
        if (!r.Var(i)) return false;
        // Valid indices run from 0 to size - 1; with three names, index 3 is refused. An empty
        // table refuses them all.
        if (i >= names.size())
            return r.Fail("an input names entry " + std::to_string(i) + " of " +
                          std::to_string(names.size()));
        out = names[static_cast<std::size_t>(i)];
        return true;
    };
    switch (e.kind) {
        case InputEvent::Kind::Touch: {
            std::int64_t finger = 0;
            unsigned char phase = 0;
            if (!r.Zig(finger) || !r.U8(phase) || !r.F32(e.position.x) || !r.F32(e.position.y)) return false;
            // The file carries 64 bits but the event holds an int, so a larger number would be
            // changed by the cast below.
            if (finger < INT32_MIN || finger > INT32_MAX) return r.Fail("a finger number is out of range");
            const auto p = static_cast<TouchPhase>(phase);
            if (phase > static_cast<unsigned char>(TouchPhase::Canceled) || p == TouchPhase::Stationary)
                return r.Fail("a touch of unknown phase " + std::to_string(phase));
            e.finger = static_cast<int>(finger);
            e.phase = p;
            return true;
        }
        case InputEvent::Kind::AxisSource:
            return name(e.name) && name(e.source) && r.F32(e.value);
        case InputEvent::Kind::AxisDelta:
            return name(e.name) && r.F32(e.value);
        case InputEvent::Kind::Button: {
            unsigned char held = 0;
            if (!name(e.name) || !name(e.source) || !r.U8(held)) return false;
            // Just 0 and 1 are accepted, the two values WriteEvent produces.
            if (held > 1) return r.Fail("a button is neither held nor released");
            e.held = held == 1;
            return true;
        }
        case InputEvent::Kind::Command:
            return r.Str(e.name);
        case InputEvent::Kind::ScreenSize:
            return r.F32(e.position.x) && r.F32(e.position.y);
    }
    return false;
}

}  // namespace

std::string ReplayFile::Encode(const Replay& replay) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.U8(kFormat);
    w.Str(replay.gameVersion);
    w.Var(replay.seed);
    w.Zig(replay.startEpochMicros);
    w.Str(replay.startScene);
    w.F32(replay.screenWidth);
    w.F32(replay.screenHeight);
    w.Var(replay.header.size());
    for (const auto& [name, bytes] : replay.header) {
        w.Str(name);
        w.Str(bytes);
    }
    Names names;
    // Completes the table ahead of the frames, since a reader needs the names before the first
    // event that refers to them.
    CollectNames(replay, names);
    w.Var(names.list().size());
    for (const std::string& n : names.list())
        w.Str(n);
    w.Var(replay.frames.size());
    // What the last frame held, for the repeat flags. Decode carries the same state forward, so
    // both must update it once a frame.
    std::uint32_t previousDelta = 0;
    std::int64_t previousWall = 0, previousStep = 0;
    for (std::size_t i = 0; i < replay.frames.size(); ++i) {
        const ReplayFrame& f = replay.frames[i];
        // Compared as bits, so a repeated length is restored exactly; 0.0 and -0.0 count as
        // different.
        const std::uint32_t delta = std::bit_cast<std::uint32_t>(f.delta);
        // Wrapping, as a reader adds it back: only a damaged run has readings this far apart.
        const auto step =
            static_cast<std::int64_t>(std::uint64_t(f.wallMicros) - std::uint64_t(previousWall));
        unsigned char flags = 0;
        // The first frame has no predecessor, and a length or step of 0 would falsely match the
        // starting values. For clock readings 0, 16667, 33334 the steps are 0, 16667, 16667, so
        // the third frame omits its step.
        if (i > 0 && delta == previousDelta) flags |= kSameDelta;
        if (i > 0 && step == previousStep) flags |= kSameWallStep;
        if (!f.events.empty()) flags |= kHasEvents;
        w.U8(flags);
        if (!(flags & kSameDelta)) w.U32(delta);
        if (!(flags & kSameWallStep)) w.Zig(step);
        w.U32(f.stateHash);
        if (flags & kHasEvents) {
            w.Var(f.events.size());
            for (const InputEvent& e : f.events)
                WriteEvent(w, names, e);
        }
        previousDelta = delta;
        previousWall = f.wallMicros;
        previousStep = step;
    }
    // The checksum is computed before its own four bytes are appended, so it covers everything
    // from the magic to the last frame.
    w.U32(Crc32(w.out));
    // A member of a local is not moved on return by itself; the explicit move avoids copying the
    // whole buffer.
    return std::move(w.out);
}

std::optional<Replay> ReplayFile::Decode(std::string_view bytes, std::string_view version, std::string* error,
                                         Refusal* why) {
    auto refuse = [&](Refusal kind, const std::string& message) -> std::optional<Replay> {
        if (error) *error = message;
        if (why) *why = kind;
        return std::nullopt;
    };
    // Reset first, so a caller's old value does not survive a successful decode.
    if (why) *why = Refusal::None;
    // Nine bytes is the least that holds the magic, the format and the checksum. It also keeps the
    // subtraction below from wrapping.
    if (bytes.size() < sizeof kMagic + 1 + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse(Refusal::Damaged, "not a replay (no replay header)");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail{bytes, body.size()};
    std::uint32_t crc = 0;
    tail.U32(crc);
    // Tested before the format and version, so a corrupted version byte is reported as damage and
    // not as another version.
    if (crc != Crc32(body)) return refuse(Refusal::Damaged, "damaged (its checksum does not match)");

    // Reads from the body alone, so the checksum bytes cannot be taken for content. The size check
    // above guarantees the format byte is there.
    Reader r{body, sizeof kMagic};
    Replay out;
    unsigned char format = 0;
    r.U8(format);
    if (format != kFormat)
        return refuse(Refusal::OtherVersion, "recorded in replay format " + std::to_string(format) +
                                                 "; this game reads format " + std::to_string(kFormat));
    if (!r.Str(out.gameVersion)) return refuse(Refusal::Damaged, "damaged: " + r.error);
    // Passes a reading within the limit on either side; otherwise it records the failure in `r`
    // and yields false.
    auto inRange = [&](std::int64_t us, std::int64_t limit) {
        return (us >= -limit && us <= limit) || r.Fail("a clock reading is out of range");
    };
    if (out.gameVersion != version)
        return refuse(Refusal::OtherVersion, "recorded by version " + Shown(out.gameVersion) +
                                                 " of the game; this is " + std::string(version));
    std::size_t headers = 0, names = 0, frames = 0;
    // Each read runs only if those before it succeeded. A header entry is two strings, each at
    // least a length byte, hence the 2.
    bool ok = r.Var(out.seed) && r.Zig(out.startEpochMicros) && r.Str(out.startScene) &&
              r.F32(out.screenWidth) && r.F32(out.screenHeight) && r.Count(headers, 2, "header entries");
    for (std::size_t i = 0; ok && i < headers; ++i) {
        std::pair<std::string, std::string> entry;
        ok = r.Str(entry.first) && r.Str(entry.second);
        if (ok) out.header.push_back(std::move(entry));
    }
    std::vector<std::string> table;
    ok = ok && r.Count(names, 1, "names");
    for (std::size_t i = 0; ok && i < names; ++i) {
        std::string n;
        ok = r.Str(n);
        table.push_back(std::move(n));
    }
    // The shortest frame is a flags byte and a four-byte hash, with length and step both repeated
    // and no inputs.
    ok = ok && r.Count(frames, 5, "frames");
    if (ok && frames > kMaxFrames) ok = r.Fail("it holds more frames than a replay keeps");
    // Nothing is sized from a count: a damaged count costs no memory the file does not fill.
    std::size_t events = 0;
    // These outlive the loop body on purpose: a frame that sets a repeat flag reuses the value
    // left by the frame before.
    std::uint32_t delta = 0;
    std::int64_t wall = 0, step = 0;
    for (std::size_t i = 0; ok && i < frames; ++i) {
        ReplayFrame f;
        unsigned char flags = 0;
        ok = r.U8(flags);
        if (ok && (flags & ~kKnownFlags)) ok = r.Fail("a frame has unknown flags");
        if (ok && i == 0 && (flags & (kSameDelta | kSameWallStep)))
            ok = r.Fail("the first frame repeats a frame before it");
        if (ok && !(flags & kSameDelta)) ok = r.U32(delta);
        // A step may be twice the limit because the clock could go from one end of the range to
        // the other. Bounding it here keeps the sum below from overflowing.
        if (ok && !(flags & kSameWallStep)) ok = r.Zig(step) && inRange(step, 2 * kMaxMicros);
        ok = ok && r.U32(f.stateHash);
        if (!ok) break;
        f.delta = std::bit_cast<float>(delta);
        // Phrased as a negation so that NaN, which fails every comparison, is refused too.
        if (!(f.delta >= 0.f && f.delta <= 1.f)) {
            ok = r.Fail("a frame lasts " + std::to_string(f.delta) + " s");
            break;
        }
        wall += step;
        if (!inRange(wall, kMaxMicros)) {
            ok = false;
            break;
        }
        f.wallMicros = wall;
        if (flags & kHasEvents) {
            std::size_t n = 0;
            // The shortest input takes two bytes, such as a command with an empty name: its kind
            // and a zero length.
            ok = r.Count(n, 2, "inputs");
            if (ok && n == 0) ok = r.Fail("a frame with inputs has none");
            if (ok && n > kMaxFrameInputs) ok = r.Fail("a frame holds more inputs than a host feeds");
            // A running total over all frames, since many frames each within their own limit could
            // still add up to too much. If Count failed, n is still 0.
            events += n;
            if (ok && events > kMaxInputs) ok = r.Fail("it holds more inputs than a replay keeps");
            for (std::size_t k = 0; ok && k < n; ++k) {
                InputEvent e;
                ok = ReadEvent(r, table, e);
                if (ok) f.events.push_back(std::move(e));
            }
        }
        if (ok) out.frames.push_back(std::move(f));
    }
    // Leftover bytes mean the counts and the content disagree, even though the checksum matched.
    if (ok && r.left() != 0) ok = r.Fail("it goes on after its last frame");
    if (!ok) return refuse(Refusal::Damaged, "damaged: " + r.error);
    return out;
}

// The whole replay is encoded in memory before the file is touched.
bool ReplayFile::Write(const std::filesystem::path& file, const Replay& replay, std::string* error) {
    return Files::WriteFileAtomic(file, Encode(replay), error);
}

std::optional<Replay> ReplayFile::Read(const std::filesystem::path& file, std::string_view version,
                                       std::string* error, Refusal* why) {
    std::string readError;
    // The size limit goes to the file read itself, ahead of any decoding.
    auto bytes = Files::ReadFile(file, &readError, kMaxFileBytes);
    if (!bytes) {
        if (error) *error = readError;
        if (why) *why = Refusal::Unreadable;
        return std::nullopt;
    }
    std::string decodeError;
    // Decode fills in `why` by itself. Its message goes to a local first so that the path can be
    // put in front of it.
    auto replay = Decode(*bytes, version, &decodeError, why);
    if (!replay && error) *error = file.string() + ": " + decodeError;
    return replay;
}

}  // namespace mg
