/*
 * Tests the reading of sound files, first the WAV decoder on bytes built in memory and then clips
 * loaded from disk. The WAV files are put together here field by field, so the decoder is held to
 * the format and not to a writer of its own. Loaded clips are checked by format, length and pitch,
 * the pitch being measured by counting sign changes. On Linux a further test forks while clips are
 * being decoded in the background and makes sure that the child can finish the decoding by itself.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#ifdef __linux__
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/WavReader.h"
#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"
#include "Support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using mgtest::TempDir;

const std::string kAudioClipAudio = MAULGRIM_TEST_FIXTURES "/audio/";

// Appends the low bytes of v, lowest first, as RIFF files store numbers. The value 8000 is 0x1F40,
// so four bytes come out as 40 1F 00 00. Negative samples arrive as two's complement, and cutting
// them to the sample's width keeps their value.
void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct WavFormat {
    std::uint16_t format = 1;  // 1 integer PCM, 3 float
    int channels = 1;
    int bits = 16;
    bool extensible = false;
    bool oddChunkFirst = false;  // a LIST chunk of odd size, padded, before the data
};

// Writes samples in -1..1 the way a recorder would, so the reader is checked against the format
// rather than against itself.
std::string MakeWav(const WavFormat& format, const std::vector<double>& samples, int rate = 8000) {
    std::string data;
    for (double s : samples) {
        if (format.format == 3 && format.bits == 32) {
            float f = static_cast<float>(s);
            std::uint32_t u;
            // Copies the bits of the float unchanged. A cast would convert the value to an integer
            // instead.
            std::memcpy(&u, &f, 4);
            Put(data, u, 4);
        } else if (format.format == 3) {
            std::uint64_t u;
            std::memcpy(&u, &s, 8);
            Put(data, u, 8);
        } else if (format.bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0.5 becomes 64 + 128 = 192
            // and -1 becomes 1.
            Put(data, static_cast<std::uint64_t>(std::lround(s * 127.0) + 128), 1);
        } else {
            // The largest positive value of the width, 32767 for 16 bits. There -0.5 becomes
            // -16384, written as 00 C0.
            double full = std::ldexp(1.0, format.bits - 1) - 1.0;
            Put(data, static_cast<std::uint64_t>(std::llround(s * full)), format.bits / 8);
        }
    }
    std::string fmt;
    // Bytes per frame across the channels: 24-bit stereo gives 2 x 24 / 8 = 6.
    const int block = format.channels * format.bits / 8;
    // 0xFFFE marks an extensible header, in which the real format tag moves to the start of the
    // sub-format field further down.
    Put(fmt, format.extensible ? 0xFFFE : format.format, 2);
    Put(fmt, format.channels, 2);
    Put(fmt, rate, 4);
    Put(fmt, rate * block, 4);
    Put(fmt, block, 2);
    Put(fmt, format.bits, 2);
    if (format.extensible) {
        // The size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16
        // of sub-format.
        Put(fmt, 22, 2);
        Put(fmt, format.bits, 2);
        // The speaker mask: 3 is front left plus front right, 4 is front centre.
        Put(fmt, format.channels == 2 ? 3 : 4, 4);
        Put(fmt, format.format, 2);
        // The length is passed because the text has zero bytes in it and would otherwise end at
        // the first one. With the 2-byte tag it fills the 16 bytes of the sub-format.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVE";
    body += "fmt ";
    Put(body, fmt.size(), 4);
    body += fmt;
    if (format.oddChunkFirst) {
        body += "LIST";
        Put(body, 3, 4);
        // The chunk states a size of 3 but takes up 4 bytes, as RIFF pads odd chunks to an even
        // length. A reader that skips just 3 would miss the data chunk.
        body += std::string("abc\0", 4);
    }
    body += "data";
    Put(body, data.size(), 4);
    body += data;
    std::string file = "RIFF";
    Put(file, body.size(), 4);
    return file + body;
}

// Counts how often one channel changes sign, with zero taken as positive. Samples are interleaved,
// so the right channel of frame f in a stereo clip is at 2f + 1. A tone crosses zero twice per
// cycle, so 440 Hz gives about 880 in a second.
int ZeroCrossings(const mg::AudioClip& clip, int channel) {
    int crossings = 0;
    const auto& s = clip.samples();
    for (std::size_t f = 1; f < clip.frames(); ++f) {
        int a = s[(f - 1) * clip.channels() + channel], b = s[f * clip.channels() + channel];
        if ((a < 0) != (b < 0)) ++crossings;
    }
    return crossings;
}

}  // namespace

TEST(WavReader, DecodesEveryCommonSampleFormat) {
    const std::vector<double> mono = {0.0, 0.5, -0.5, 0.25, -1.0, 0.999};
    const std::vector<double> stereo = {0.5, -0.5, 0.25, -0.25, 0.0, 1.0};
    struct Case {
        const char* what;
        WavFormat format;
    };
    const Case cases[] = {
        {"16-bit mono", {1, 1, 16, false, false}},
        {"8-bit unsigned", {1, 1, 8, false, false}},
        {"24-bit stereo", {1, 2, 24, false, false}},
        {"32-bit integer", {1, 1, 32, false, false}},
        {"32-bit float", {3, 1, 32, false, false}},
        {"64-bit float stereo", {3, 2, 64, false, false}},
        {"extensible header, 16-bit stereo", {1, 2, 16, true, false}},
        {"odd chunk before the data", {1, 1, 16, false, true}},
    };
    for (const auto& c : cases) {
        const auto& samples = c.format.channels == 2 ? stereo : mono;
        mg::PcmBuffer pcm;
        std::string error;
        // 11025 differs from the default rate of MakeWav, so a reader with a fixed rate would be
        // found out.
        ASSERT_TRUE(mg::WavReader::Decode(MakeWav(c.format, samples, 11025), pcm, error))
            << c.what << ": " << error;
        EXPECT_EQ(pcm.channels, c.format.channels) << c.what;
        EXPECT_EQ(pcm.sampleRate, 11025) << c.what;
        ASSERT_EQ(pcm.samples.size(), samples.size()) << c.what;
        // The decoder's output is 16-bit whatever the input was. The tolerance of 0.01 leaves room
        // for the coarsest input, where one 8-bit step is 1/127, or about 0.008.
        for (std::size_t i = 0; i < samples.size(); ++i)
            EXPECT_NEAR(pcm.samples[i] / 32767.0, samples[i], 0.01) << c.what << " sample " << i;
    }
}

TEST(WavReader, RefusesWhatItCannotPlayWithTheReason) {
    std::string good = MakeWav({}, {0.1, 0.2});
    std::string adpcm = good;
    // The format chunk's content starts at byte 20: 8 bytes of RIFF header, 4 of WAVE and 8 of
    // chunk header.
    adpcm[20] = 2;  // format tag 2: ADPCM
    // The 16 bytes of format content end at 36, so the cut falls right before the data chunk.
    std::string noData = good.substr(0, 36);
    std::string badBlock = good;
    // Byte 32 is the low byte of the block size, which is 2 for 16-bit mono. 7 does not match the
    // channels and bits.
    badBlock[32] = 7;
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"RIFX....WAVEfmt ", "not a RIFF/WAVE"},
        {adpcm, "unsupported sample format 2"},
        {noData, "no data chunk"},
        {badBlock, "block size"},
    };
    for (const auto& c : cases) {
        mg::PcmBuffer pcm;
        std::string error;
        EXPECT_FALSE(mg::WavReader::Decode(c.bytes, pcm, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioClip, LoadsOggAndWavFromFilesAndCachesThem) {
    mg::LogCapture log;
    auto ogg = mg::AudioClip::Load(kAudioClipAudio + "tone_stereo_1s.ogg");
    ASSERT_FALSE(ogg->empty());
    EXPECT_EQ(ogg->name(), "tone_stereo_1s");
    EXPECT_EQ(ogg->channels(), 2);
    EXPECT_EQ(ogg->frequency(), 22050);
    EXPECT_NEAR(ogg->length(), 1.0, 1e-3);
    // 440 Hz on the left, 880 Hz on the right: the channels must come out in order.
    EXPECT_NEAR(ZeroCrossings(*ogg, 0), 880, 8);
    EXPECT_NEAR(ZeroCrossings(*ogg, 1), 1760, 8);

    auto wav = mg::AudioClip::Load(kAudioClipAudio + "tone_1s.wav");
    EXPECT_EQ(wav->channels(), 1);
    EXPECT_EQ(wav->frames(), 8000u);
    EXPECT_DOUBLE_EQ(wav->length(), 1.0);
    EXPECT_NEAR(ZeroCrossings(*wav, 0), 880, 4);

    // Compares the pointers, so an equal but newly loaded clip would not do.
    EXPECT_EQ(mg::AudioClip::Load(kAudioClipAudio + "tone_1s.wav"), wav);
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0);
}

TEST(AudioClip, MissingOrBrokenFileGivesOneErrorNamingThePathAndAnEmptyClip) {
    TempDir dir;
    const std::string broken[] = {
        kAudioClipAudio + "no_such_sound.ogg",
        dir.Write("garbage.ogg", "OggS but nothing after it"),
        dir.Write("text.wav", "hello"),
    };
    for (const auto& path : broken) {
        mg::LogCapture log;
        auto clip = mg::AudioClip::Load(path);
        // A failed load still gives a clip, so callers can ask for its length or path without a
        // null check.
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->length(), 0.0);
        EXPECT_EQ(clip->path(), path);
        ASSERT_EQ(log.CountLevel(mg::LogLevel::Error), 1) << path;
        EXPECT_EQ(log.Count(path), 1) << log.Messages()[0];
    }
}

#ifdef __linux__
// The kill tests fork a running game: a child must never wait on a lock the decoding helper held
// in the parent at that moment, since no helper runs in the child.
TEST(AudioClip, AForkWhileTheHelperDecodesLeavesTheChildFreeToDecodeEverything) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(MAULGRIM_SOURCE_CONTENT "/sounds"))
        if (entry.path().extension() == ".ogg") paths.push_back(entry.path().string());
    // Enough files to keep the helper busy, so that the forks land in the middle of its work.
    ASSERT_GT(paths.size(), 20u);
    mg::AudioClip::DecodeInBackground();
    for (int round = 0; round < 12; ++round) {
        // Without this the later rounds would find the clips already decoded and leave the helper
        // nothing to do.
        mg::AudioClip::ClearCache();
        std::vector<std::shared_ptr<const mg::AudioClip>> clips;
        for (const auto& path : paths)
            clips.push_back(mg::AudioClip::Load(path));
        // Let the helper get into the queue, at a different point each round.
        usleep(static_cast<useconds_t>(round * 700));
        // fork copies just the calling thread. A lock that another thread held at this moment
        // stays locked in the child, with nobody there to release it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Adding up the frames makes the child ask for the decoded data of each clip,
            // including those the helper had not reached or was working on.
            std::size_t frames = 0;
            for (const auto& clip : clips)
                frames += clip->frames();
            mg::AudioClip::Load(paths.front());
            // _exit ends the child at once, without running the exit handlers it inherited from
            // the parent or carrying on with the remaining tests. Code 4 means that no frames came
            // out.
            _exit(frames > 0 ? 0 : 4);
        }
        int status = 0;
        pid_t done = 0;
        // Polls for up to 2000 x 10 ms, about 20 s, because a plain waitpid would hang along with
        // a stuck child.
        for (int waited = 0; waited < 2000 && done == 0; ++waited) {
            done = waitpid(child, &status, WNOHANG);
            if (done == 0) usleep(10000);
        }
        if (done == 0) {
            // The stuck child is killed and collected before FAIL leaves the test, so no process
            // is left behind.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the child hung in round " << round;
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    mg::AudioClip::ClearCache();
}
#endif
