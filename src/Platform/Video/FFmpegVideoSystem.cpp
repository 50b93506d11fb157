/*
 * Keeps one demuxer, decoder and RGBA picture for each open player and decodes up to the time on
 * that player's clock. Animate first lets the base class move the clocks, then opens streams that
 * are lacking, and last walks the map to drop, rewind, sound or advance each stream. Within a
 * stream a picture goes from the decoder into pending, from there into current once it is due, and
 * through Convert into picture, which FrameOf hands out. The clock leads and the pictures follow,
 * so slow decoding never delays the end of playback.
 */
#include "Platform/Video/FFmpegVideoSystem.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Scene.h"
#include "Platform/Files/Files.h"
#include "Platform/Video/FFmpegHandles.h"
#include "Platform/Video/VideoPlayer.h"
#include "Platform/Video/VideoSoundTrack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace mg {
namespace {

using namespace ffmpeg;

struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// The handle takes over the context only after opening has succeeded, because FFmpeg frees it
// itself when opening fails. From then on the early return needs no cleanup of its own.
FormatPtr OpenInput(const std::string& file, std::string& error) {
    AVFormatContext* raw = nullptr;
    if (int r = avformat_open_input(&raw, file.c_str(), nullptr, nullptr); r < 0) {
        error = "cannot open " + file + ": " + AvError(r);
        return nullptr;
    }
    FormatPtr format(raw);
    if (int r = avformat_find_stream_info(format.get(), nullptr); r < 0) {
        error = "cannot read " + file + ": " + AvError(r);
        return nullptr;
    }
    return format;
}

// Test the returned pointer, not streamIndex: the index is written before the later steps, so it
// can be valid although no decoder was opened, or hold a negative error code.
CodecPtr OpenDecoder(AVFormatContext& format, AVMediaType type, int& streamIndex) {
    const AVCodec* codec = nullptr;
    streamIndex = av_find_best_stream(&format, type, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec) return nullptr;
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), format.streams[streamIndex]->codecpar) < 0)
        return nullptr;
    ctx->thread_count = 1;  // the splash is tiny; threads would only cost start-up time
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
    return ctx;
}

}  // namespace

struct FFmpegVideoSystem::Stream {
    // The map's key is a bare address. This reference tells whether the player behind that address
    // still exists.
    Ref<VideoPlayer> player;
    FormatPtr format;
    CodecPtr decoder;
    int videoIndex = -1;
    // Seconds per timestamp tick. With a time base of 1/90000, a timestamp of 180000 lies at 2.0
    // s.
    double timeBase = 0.0;
    std::unique_ptr<SwsContext, SwsDeleter> sws;
    PacketPtr packet{av_packet_alloc()};
    // The next decoded picture, held back until its time comes.
    FramePtr pending{av_frame_alloc()};
    bool pendingValid = false;
    double pendingPts = 0.0;
    FramePtr current{av_frame_alloc()};
    bool currentNew = false;
    VideoFrame picture;
    bool hasPicture = false;
    double picturePts = -1.0;
    // Two stages of the end: endOfFile means that the file has no more packets, drained that the
    // decoder has no more pictures either. Once drained is set, ReceiveNext gives up at once until
    // Rewind clears it.
    bool endOfFile = false;
    bool drained = false;
    // The player's time at the previous Animate. A smaller time now is the only sign of a loop or
    // restart.
    double lastTime = 0.0;

    std::shared_ptr<const AudioClip> sound;
    AudioOutput::VoiceId voice = 0;
    AudioOutput* voiceOutput = nullptr;
    bool soundStarted = false;
    bool broken = false;

    bool Open(const std::string& file, std::string& error) {
        format = OpenInput(file, error);
        if (!format) return false;
        decoder = OpenDecoder(*format, AVMEDIA_TYPE_VIDEO, videoIndex);
        if (!decoder) {
            error = file + " has no video track we can decode";
            return false;
        }
        timeBase = av_q2d(format->streams[videoIndex]->time_base);
        return true;
    }

    // The flush must follow the seek, or pictures buffered from the old position would still come
    // out. hasPicture stays set, so the old picture remains on show until the first one of the new
    // round replaces it.
    void Rewind() {
        av_seek_frame(format.get(), videoIndex, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder.get());
        endOfFile = drained = pendingValid = false;
        picturePts = -1.0;
    }

    // Asks the decoder first and feeds it one packet only when it wants more, then asks again, as
    // several packets may be needed before a picture comes out. True means that pending and
    // pendingPts hold a new picture.
    bool ReceiveNext() {
        while (!drained) {
            int r = avcodec_receive_frame(decoder.get(), pending.get());
            if (r == 0) {
                int64_t ts = pending->best_effort_timestamp;
                // A picture without a timestamp is placed a thirtieth of a second after the last
                // one taken, so after 2.0 s it lands at about 2.033 s.
                pendingPts = ts == AV_NOPTS_VALUE ? picturePts + 1.0 / 30.0 : double(ts) * timeBase;
                pendingValid = true;
                return true;
            }
            // Errors other than a wish for more input end the stream too, so a damaged track stops
            // on its last good picture instead of looping here.
            if (r != AVERROR(EAGAIN) || endOfFile) {
                drained = true;
                return false;
            }
            // The decoder wants more: feed it the next packet of our track.
            for (;;) {
                if (av_read_frame(format.get(), packet.get()) < 0) {
                    endOfFile = true;
                    // A null packet tells the decoder that the input is over, which makes it
                    // release the pictures it still holds for reordering. The outer loop then
                    // collects them.
                    avcodec_send_packet(decoder.get(), nullptr);
                    break;
                }
                bool ours = packet->stream_index == videoIndex;
                if (ours) avcodec_send_packet(decoder.get(), packet.get());
                // Packets of other tracks must be released as well, since each read hands over a
                // new reference.
                av_packet_unref(packet.get());
                if (ours) break;
            }
        }
        return false;
    }

    void Convert(const AVFrame& f) {
        int w = f.width, h = f.height;
        // The cached call returns the same context while size and format stay the same, and
        // otherwise frees it and makes another. It therefore has to own the pointer during the
        // call, hence the release before the reset.
        sws.reset(sws_getCachedContext(sws.release(), w, h, static_cast<AVPixelFormat>(f.format), w, h,
                                       AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!sws) return;
        picture.width = w;
        picture.height = h;
        // Four bytes a pixel and no padding between rows: 320 by 180 gives rows of 1280 bytes and
        // 230400 bytes in all.
        picture.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        uint8_t* dst[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {w * 4, 0, 0, 0};
        sws_scale(sws.get(), f.data, f.linesize, 0, h, dst, dstStride);
        ++picture.serial;
        hasPicture = true;
    }

    // Decodes up to the picture due at `time`; converts only the last one, the others are never seen.
    void Advance(double time) {
        for (;;) {
            if (!pendingValid && !ReceiveNext()) break;
            bool first = !hasPicture && !currentNew;  // the first picture shows at once
            // A picture that is not yet due stays in pending for a later call. With pictures at
            // 0.00, 0.04 and 0.08 and a time of 0.05, the first two are taken, the third waits,
            // and only the one at 0.04 is converted. The small margin keeps rounding from holding
            // a picture back.
            if (!first && pendingPts > time + 1e-6) break;
            av_frame_unref(current.get());
            // Moving needs an empty target, so current is released first. It leaves pending blank
            // for the decoder to fill again.
            av_frame_move_ref(current.get(), pending.get());
            pendingValid = false;
            picturePts = pendingPts;
            currentNew = true;
        }
        if (currentNew) {
            Convert(*current);
            currentNew = false;
        }
    }

    // Clearing the voice makes a second call harmless. soundStarted is left alone, so the sound
    // does not begin again until Animate sees the clock go back.
    void StopSound() {
        if (voice && voiceOutput) voiceOutput->Stop(voice);
        voice = 0;
        voiceOutput = nullptr;
    }
};

FFmpegVideoSystem::FFmpegVideoSystem() = default;

// No StopSound here: the audio output may already be gone, and it silences its voices itself.
FFmpegVideoSystem::~FFmpegVideoSystem() = default;

void FFmpegVideoSystem::OnOpened(VideoPlayer& player) {
    OpenStream(player);
}

void FFmpegVideoSystem::OpenStream(VideoPlayer& player) {
    Close(&player);
    auto stream = std::make_unique<Stream>();
    stream->player.Reset(&player);
    std::string file = (Files::ContentPath() / player.clip).string();
    std::string error;
    if (stream->Open(file, error)) {
        // A player routed to an audio source plays its sound there itself.
        if (player.audioOutputMode == VideoAudioOutputMode::Direct)
            stream->sound = VideoSoundTrack::Decode(file, player.clip);
    } else {
        // The clock still runs, so the end still comes; only the picture is missing. The entry
        // stays so that the error is told once a playback.
        Log::Error("Video on '" + player.gameObject().name() + "': " + error);
        stream->broken = true;
    }
    _streams[&player] = std::move(stream);
}

// A player without a stream is ignored. The voice is stopped before the stream that holds its id
// is destroyed.
void FFmpegVideoSystem::Close(const VideoPlayer* player) {
    auto it = _streams.find(player);
    if (it == _streams.end()) return;
    it->second->StopSound();
    _streams.erase(it);
}

void FFmpegVideoSystem::Animate(float dt) {
    // Must come before the walk below: it sets this frame's times, and a listener told of an end
    // may call Play on a new clip, which changes the map through OnOpened.
    VideoSystem::Animate(dt);
    // A player stopped and played again opens its clip only once; it gets a fresh stream here.
    for (auto& ref : _players)
        if (VideoPlayer* p = ref.Get(); p && p->isPlaying() && !_streams.count(p)) OpenStream(*p);
    for (auto it = _streams.begin(); it != _streams.end();) {
        Stream& s = *it->second;
        VideoPlayer* p = s.player.Get();
        // Stopped (time back at 0 and not playing), switched off or gone: free the decoder and the sound.
        if (!p || p != it->first || !p->isActiveAndEnabled() || (!p->isPlaying() && p->time() <= 0.0)) {
            s.StopSound();
            it = _streams.erase(it);
            continue;
        }
        double t = p->time();
        if (t + 1e-6 < s.lastTime) {  // looped or restarted
            s.Rewind();
            s.StopSound();
            s.soundStarted = false;
        }
        s.lastTime = t;
        if (s.broken) {
            ++it;
            continue;
        }
        if (p->isPlaying() && !s.soundStarted) {
            // Set before looking for a sound or an audio system, so a lack of either is not tried
            // again every frame.
            s.soundStarted = true;
            if (s.sound) {
                if (auto* audio = AudioSystem::Current()) {
                    AudioVoiceParams params;
                    // A looping clip gets a new voice each round through the rewind above, which
                    // keeps sound and picture starting together.
                    params.loop = false;
                    s.voiceOutput = &audio->output();
                    s.voice = s.voiceOutput->Start(s.sound, t, params);
                }
            }
        }
        if (!p->isPlaying()) s.StopSound();
        // Once playing stops, every picture up to the clip's length is taken, so the last one
        // stays on show even if the final step jumped over several.
        s.Advance(p->isPlaying() ? t : p->length());
        ++it;
    }
}

void FFmpegVideoSystem::OnSceneUnloading(Scene& scene) {
    for (auto it = _streams.begin(); it != _streams.end();) {
        VideoPlayer* p = it->second->player.Get();
        // Streams whose player is already gone are swept out here too.
        if (!p || p->gameObject().scene() == &scene) {
            it->second->StopSound();
            it = _streams.erase(it);
        } else {
            ++it;
        }
    }
}

// The pointer leads into the stream, so it holds only until the stream is dropped, and Animate
// overwrites the picture. Comparing the reference with the player keeps a new player at a reused
// address from getting an old picture.
const VideoFrame* FFmpegVideoSystem::FrameOf(const VideoPlayer& player) const {
    auto it = _streams.find(&player);
    if (it == _streams.end() || it->second->player.Get() != &player || !it->second->hasPicture)
        return nullptr;
    return &it->second->picture;
}

// Looks at the voice and not at soundStarted, so it turns false again when the sound is stopped.
bool FFmpegVideoSystem::SoundStarted(const VideoPlayer& player) const {
    auto it = _streams.find(&player);
    return it != _streams.end() && it->second->voice != 0;
}

}  // namespace mg
