/*
 * Checks that replays survive encoding and decoding, stay small, and are refused with a fitting
 * reason when they cannot be used. SampleRun() supplies a varied run for the round trips, while
 * Bytes writes the format by hand so that a test can place one wrong value and still close the
 * data with a matching checksum. Refusals come back in three parts: an empty result, a Refusal
 * kind, and one line of text. The last test goes through the file system, where the path itself is
 * the trouble.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Platform/Replay/ReplayFile.h"
#include "Storage/Crc32.h"
#include "Support/BadFile.h"
#include "Support/TempDir.h"

namespace {

using mg::InputEvent;
using Refusal = mg::ReplayFile::Refusal;

// Sets the fields shared by named inputs. Touch position, finger, phase and the held state keep
// their defaults, so events that need them are filled in by the caller.
InputEvent Event(InputEvent::Kind kind, std::string name = "", std::string source = "", float value = 0.f) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.source = std::move(source);
    e.value = value;
    return e;
}

// A run with every kind of input, frames that repeat and frames that do not, a wall clock that
// steps back once, and a header holding any bytes.
mg::Replay SampleRun() {
    mg::Replay r;
    r.gameVersion = "1.0.0";
    // The top bit is set and both halves differ, so a seed cut to 32 bits or read as a small
    // signed number would not compare equal.
    r.seed = 0xFEDCBA9876543210ull;
    r.startScene = "SC_EntryPoint";
    r.startEpochMicros = 1798160043030123;
    r.screenWidth = 1280.f;
    r.screenHeight = 720.f;
    // The explicit length of 3 matters: the value starts with a zero byte, where a plain C string
    // would end. The last entry has an empty key and value.
    r.header = {
        {"pref:EnglishLocalization", "sYes"}, {"file:Main.dat", std::string("\0\x01\xff", 3)}, {"", ""}};
    for (int i = 0; i < 40; ++i) {
        mg::ReplayFrame f;
        // The first 20 frames share one delta. After that the value moves through 0.013, 0.014 and
        // 0.015, so no later frame has the delta of the one before it.
        f.delta = i < 20 ? 1.f / 60.f : 0.013f + 0.001f * float(i % 3);
        // Frame 29 stands at 483343 and frame 30 at 100000, a step of -383343, so wall steps have
        // to keep their sign. Frame 31 jumps ahead again.
        f.wallMicros = i == 30 ? 100000 : 16667 * i;
        f.stateHash = 0x9E3779B9u * std::uint32_t(i + 1);
        r.frames.push_back(f);
    }
    InputEvent touch;
    touch.kind = InputEvent::Kind::Touch;
    // A negative finger and a position just below the screen check that signs are kept. The
    // fractions are exact in binary, so equality after decoding is fair.
    touch.finger = -3;
    touch.phase = mg::TouchPhase::Canceled;
    touch.position = {1279.5f, -0.25f};
    // Inputs sit on the first frame, in the middle of the steady stretch and on the last frame,
    // with empty frames between, so their placing is checked too.
    r.frames[0].events = {touch, Event(InputEvent::Kind::AxisSource, "Vertical", "keys", -1.f)};
    InputEvent button = Event(InputEvent::Kind::Button, "Jump", "pad");
    button.held = true;
    r.frames[7].events = {Event(InputEvent::Kind::AxisDelta, "H", "", 0.125f), button,
                          Event(InputEvent::Kind::Command, R"({"cmd":"press","ref":"A.b"})"),
                          Event(InputEvent::Kind::AxisSource, "Vertical", "keys", 0.f)};
    InputEvent screen;
    screen.kind = InputEvent::Kind::ScreenSize;
    screen.position = {1920.f, 1080.f};
    r.frames[39].events = {screen, Event(InputEvent::Kind::Command, "key:context")};
    return r;
}

// Bytes of a replay written field by field, closed by a correct checksum: the file's own
// checks must find what is wrong inside, not just a bad sum.
struct Bytes {
    std::string b = "MGRP";
    Bytes& U8(unsigned v) {
        b.push_back(static_cast<char>(v));
        return *this;
    }
    // Lowest byte first, whatever the machine's own order: 1 becomes 01 00 00 00.
    Bytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            U8((v >> (8 * i)) & 0xFF);
        return *this;
    }
    // Seven bits go into each byte, lowest first, and the high bit says that more follow: 300
    // becomes AC 02. Zero skips the loop and still takes one byte.
    Bytes& Var(std::uint64_t v) {
        for (; v >= 0x80; v >>= 7)
            U8(unsigned(v & 0x7F) | 0x80);
        return U8(unsigned(v));
    }
    // Writes the bit pattern unchanged, which lets a case put NaN into the data.
    Bytes& F32(float v) { return U32(std::bit_cast<std::uint32_t>(v)); }
    Bytes& Str(const std::string& s) {
        Var(s.size());
        b += s;
        return *this;
    }
    // Format, version, seed, start, scene, screen, no header entries.
    static Bytes Start(const std::string& version = "1.0.0") {
        // The caller goes on from here with the table of names, as a count and its strings, and
        // then the number of frames and the frames themselves.
        Bytes x;
        x.U8(1).Str(version).Var(7).Var(0).Str("TestHouse").F32(1280.f).F32(720.f).Var(0);
        return x;
    }
    // The checksum covers everything from the leading MGRP on. It is added to a copy, so the
    // builder itself stays unsealed and can be extended.
    std::string Sealed() const {
        std::string out = b;
        const std::uint32_t crc = Crc32::Of(out);
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
        return out;
    }
};

}  // namespace

TEST(ReplayFile, ARunWritesAndReadsBackAsTheSameRun) {
    const mg::Replay run = SampleRun();
    std::string error;
    auto back = mg::ReplayFile::Decode(mg::ReplayFile::Encode(run), "1.0.0", &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, run);

    mgtest::TempDir dir;
    ASSERT_TRUE(mg::ReplayFile::Write(dir.Path() / "run.mgreplay", run, &error)) << error;
    auto read = mg::ReplayFile::Read(dir.Path() / "run.mgreplay", "1.0.0", &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, run);
}

// Ten minutes of steady frames without input: a frame costs its flags and its hash.
TEST(ReplayFile, SteadyFramesTakeFiveBytesEach) {
    mg::Replay run;
    run.gameVersion = "1.0.0";
    for (int i = 0; i < 36000; ++i)
        run.frames.push_back({1.f / 60.f, 16667LL * i, std::uint32_t(i) * 2654435761u, {}});
    // The bound is 180064 bytes: one byte of flags and four of hash per frame, plus 64 for the
    // head, the checksum and the first frame, which has no earlier one to repeat.
    EXPECT_LE(mg::ReplayFile::Encode(run).size(), 36000u * 5 + 64);
}

TEST(ReplayFile, AReplayOfAnotherVersionIsRefusedAndSaysWhichVersions) {
    mg::Replay old = SampleRun();
    old.gameVersion = "0.9.0";
    std::string error;
    Refusal why = Refusal::None;
    EXPECT_FALSE(mg::ReplayFile::Decode(mg::ReplayFile::Encode(old), "1.0.0", &error, &why));
    EXPECT_EQ(why, Refusal::OtherVersion);
    EXPECT_EQ(error, "recorded by version 0.9.0 of the game; this is 1.0.0");

    // A later format is another version too, whatever its body holds.
    Bytes later;
    // The stray byte after the version is not a valid body. The refusal must therefore come from
    // the format number, before the rest is read, or the reason would be damage.
    later.U8(2).Str("1.0.0").U8(0xEE);
    EXPECT_FALSE(mg::ReplayFile::Decode(later.Sealed(), "1.0.0", &error, &why));
    EXPECT_EQ(why, Refusal::OtherVersion);
    EXPECT_NE(error.find("format 2"), std::string::npos) << error;
}

// Every way a file can be damaged is refused with one line that says why, and nothing is read past
// what the file holds.
TEST(ReplayFile, ADamagedFileIsRefusedWithOneLineSayingWhy) {
    const std::string good = mg::ReplayFile::Encode(SampleRun());
    std::string flipped = good;
    // One bit changes and the length does not, so it takes the checksum to notice.
    flipped[good.size() / 2] ^= 0x10;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One frame: flags, delta, wall step, hash.
    auto frame = [](Bytes b, unsigned flags, float delta) { return b.U8(flags).F32(delta).Var(0).U32(1); };
    // Each pair holds the bytes and a part of the message they must cause. In a frame's flags, 1
    // repeats the earlier delta and 4 announces inputs, given as a count and then a kind byte with
    // its fields. The value 0x7F7FFFFF is the largest finite float, so it must fail as a duration
    // and not as NaN. Nine bytes of FF and one of 7F carry 70 bits, more than the 64 a number can
    // hold.
    const std::pair<std::string, std::string> cases[] = {
        {"", "not a replay"},
        {"GIF89a and then some", "not a replay"},
        {good.substr(0, good.size() - 1), "checksum"},
        {good + "x", "checksum"},
        {flipped, "checksum"},
        {Bytes::Start().Var(0).Var(0xFFFFFFFFFFull).Sealed(), "counts more frames than it holds"},
        {Bytes::Start().Var(0).Var(0x7FFFFFFF).Sealed(), "counts more frames than it holds"},
        {Bytes::Start().Var(1).Str("Jump").Var(1).U8(0).U32(0x7F7FFFFF).Var(0).U32(0).Sealed(),
         "frame lasts"},
        {Bytes::Start().Var(0).Var(1).U8(0).U32(0).Var(0).Sealed(), "ends early"},
        {Bytes::Start().Var(0).Var(0xFFFFFFFFFFFFFFFFull).Sealed(), "counts more frames"},
        {Bytes::Start()
             .Var(0)
             .U8(0xFF)
             .U8(0xFF)
             .U8(0xFF)
             .U8(0xFF)
             .U8(0xFF)
             .U8(0xFF)
             .U8(0xFF)
             .U8(0xFF)
             .U8(0xFF)
             .U8(0x7F)
             .Sealed(),
         "too long"},
        {frame(Bytes::Start().Var(0).Var(1), 0, nan).Sealed(), "a frame lasts nan"},
        {frame(Bytes::Start().Var(0).Var(1), 4, 0.01f).Var(1).U8(5).F32(nan).F32(1.f).Sealed(), "not finite"},
        {frame(Bytes::Start().Var(0).Var(1), 0, 5.f).Sealed(), "a frame lasts 5"},
        {frame(Bytes::Start().Var(0).Var(1), 0, -0.01f).Sealed(), "a frame lasts"},
        {frame(Bytes::Start().Var(0).Var(1), 0x80, 0.01f).Sealed(), "unknown flags"},
        {Bytes::Start().Var(0).Var(1).U8(1).U32(1).Sealed(), "repeats a frame before it"},
        {frame(Bytes::Start().Var(0).Var(1), 4, 0.01f).Var(0).Sealed(), "has none"},
        {frame(Bytes::Start().Var(0).Var(1), 4, 0.01f).Var(1).U8(9).U8(0).Sealed(), "unknown kind 9"},
        {frame(Bytes::Start().Var(0).Var(1), 4, 0.01f).Var(1).U8(2).Var(3).F32(1.f).Sealed(), "entry 3 of 0"},
        {frame(Bytes::Start().Var(0).Var(1), 4, 0.01f).Var(1).U8(0).Var(0).U8(2).F32(0).F32(0).Sealed(),
         "unknown phase 2"},
        {frame(Bytes::Start().Var(1).Str("Jump").Var(1), 4, 0.01f).Var(1).U8(3).Var(0).Var(0).U8(7).Sealed(),
         "neither held nor released"},
        {frame(Bytes::Start().Var(0).Var(1), 4, 0.01f).Var(1).U8(4).Var(1000).Sealed(), "more letters"},
        {frame(Bytes::Start().Var(0).Var(1), 0, 0.01f).U8(0).Sealed(), "goes on after its last frame"},
        {Bytes::Start().Var(0).Var(1).Sealed(), "counts more frames"},
    };
    // Past the limits that bound what a reader allocates: more inputs in a frame than a host feeds,
    // more frames than a replay keeps.
    Bytes crowded = frame(Bytes::Start().Var(0).Var(1), 4, 0.01f).Var(mg::ReplayFile::kMaxFrameInputs + 1);
    // The inputs counted are really written, each a command with empty text. Otherwise the reader
    // could refuse the data for being too short, and the limit would go untested.
    for (std::size_t i = 0; i <= mg::ReplayFile::kMaxFrameInputs; ++i)
        crowded.U8(4).Var(0);
    Bytes endless = Bytes::Start().Var(0).Var(mg::ReplayFile::kMaxFrames + 1);
    // The first frame is written in full because it has nothing to repeat; the kMaxFrames short
    // ones after it bring the total to one over the limit.
    endless = frame(endless, 0, 0.01f);
    for (std::size_t i = 0; i < mg::ReplayFile::kMaxFrames; ++i)
        endless.U8(3).U32(0);
    std::vector<std::pair<std::string, std::string>> all(std::begin(cases), std::end(cases));
    all.emplace_back(crowded.Sealed(), "more inputs than a host feeds");
    all.emplace_back(endless.Sealed(), "more frames than a replay keeps");
    for (const auto& [bytes, expected] : all) {
        std::string error;
        // Starts as None, and error starts empty, so neither can pass on what an earlier case left
        // behind.
        Refusal why = Refusal::None;
        EXPECT_FALSE(mg::ReplayFile::Decode(bytes, "1.0.0", &error, &why)) << expected;
        EXPECT_EQ(why, Refusal::Damaged) << expected << ": " << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The same builder makes a file that is read: the cases fail for what they say.
    std::string error;
    EXPECT_TRUE(
        mg::ReplayFile::Decode(frame(Bytes::Start().Var(0).Var(1), 0, 0.01f).Sealed(), "1.0.0", &error))
        << error;
}

// What a data folder can hold where a replay is expected is refused at once, with one line that
// names the file.
TEST(ReplayFile, AReplayThatIsNoRegularFileIsRefusedWithOneLine) {
    mgtest::TempDir dir;
    for (mgtest::BadFile kind : mgtest::AllBadFiles()) {
        SCOPED_TRACE(mgtest::Name(kind));
        const auto file = dir.Path() / (mgtest::Name(kind) + ".mgreplay");
        // Stops the test if the bad file cannot be made, since Read would then refuse a missing
        // path and seem to pass.
        ASSERT_TRUE(mgtest::MakeBadFile(kind, file));
        std::string error;
        Refusal why = Refusal::None;
        EXPECT_FALSE(mg::ReplayFile::Read(file, "1.0.0", &error, &why));
        // Unreadable is kept apart from Damaged: the trouble lies in what the path leads to, not
        // in the bytes of a replay.
        EXPECT_EQ(why, Refusal::Unreadable);
        EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string error;
    // A path with nothing behind it must also be named in the message. The refusal kind is left
    // out here, as that argument is optional.
    EXPECT_FALSE(mg::ReplayFile::Read(dir.Path() / "missing.mgreplay", "1.0.0", &error));
    EXPECT_NE(error.find("missing.mgreplay"), std::string::npos) << error;
}
