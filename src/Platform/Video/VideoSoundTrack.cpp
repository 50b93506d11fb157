/*
 * Decodes a file's best audio stream in one pass and returns it as a clip of 16-bit samples.
 * Packets go through the decoder into frames, and the resampler appends each frame to one growing
 * buffer. After the last packet first the decoder and then the resampler must be emptied, in that
 * order, or the end of the sound would be cut off.
 */
#include "Platform/Video/VideoSoundTrack.h"

#include <algorithm>

#include "Platform/Audio/PcmBuffer.h"
#include "Platform/Video/FFmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace mg {
namespace {

using namespace ffmpeg;

struct SwrDeleter {
    // swr_free wants the address of a pointer so that it can null it. Here that is just the local
    // copy.
    void operator()(SwrContext* s) const { swr_free(&s); }
};

}  // namespace

std::shared_ptr<const AudioClip> VideoSoundTrack::Decode(const std::filesystem::path& path,
                                                         const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const AudioClip> {
        if (error) *error = path.string() + ": " + why;
        return nullptr;
    };
    const std::string file = path.string();
    AVFormatContext* raw = nullptr;
    if (int r = avformat_open_input(&raw, file.c_str(), nullptr, nullptr); r < 0)
        return fail("cannot open video: " + AvError(r));
    FormatPtr format(raw);
    if (int r = avformat_find_stream_info(format.get(), nullptr); r < 0)
        return fail("cannot read video: " + AvError(r));
    const AVCodec* codec = nullptr;
    int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return fail("no sound track");
    CodecPtr dec(avcodec_alloc_context3(codec));
    if (!dec || avcodec_parameters_to_context(dec.get(), format->streams[index]->codecpar) < 0 ||
        avcodec_open2(dec.get(), codec, nullptr) < 0)
        return fail("cannot decode the sound track");
    // Mono stays mono and anything above stereo is mixed down, so six channels become two.
    int channels = std::clamp(dec->ch_layout.nb_channels, 1, 2);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* rawSwr = nullptr;
    // Input and output share one sample rate, so just the sample format and the channel layout
    // change.
    if (swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, dec->sample_rate, &dec->ch_layout,
                            dec->sample_fmt, dec->sample_rate, 0, nullptr) < 0 ||
        !rawSwr) {
        av_channel_layout_uninit(&outLayout);
        return fail("cannot convert the sound track");
    }
    std::unique_ptr<SwrContext, SwrDeleter> swr(rawSwr);
    // The converter keeps its own copy of the layout, so this one can go before the converter is
    // used.
    av_channel_layout_uninit(&outLayout);
    if (swr_init(swr.get()) < 0) return fail("cannot convert the sound track");

    PcmBuffer pcm;
    pcm.channels = channels;
    pcm.sampleRate = dec->sample_rate;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    // One packet may yield several frames, so this runs until the decoder has no more to give.
    auto drain = [&] {
        while (avcodec_receive_frame(dec.get(), frame.get()) == 0) {
            int room = swr_get_out_samples(swr.get(), frame->nb_samples);
            std::size_t at = pcm.samples.size();
            // Grown to the most the resampler could return, then cut to what it did return. In
            // stereo, room for 1100 and a result of 1024 adds 2200 values and leaves 2048. A
            // failed conversion counts as 0 and adds nothing.
            pcm.samples.resize(at + static_cast<std::size_t>(room) * channels);
            auto* out = reinterpret_cast<uint8_t*>(pcm.samples.data() + at);
            int got = swr_convert(swr.get(), &out, room, const_cast<const uint8_t**>(frame->extended_data),
                                  frame->nb_samples);
            pcm.samples.resize(at + static_cast<std::size_t>(std::max(got, 0)) * channels);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(dec.get(), packet.get()) == 0) drain();
        av_packet_unref(packet.get());
    }
    // The null packet ends the input and makes the decoder give up the frames it still holds.
    avcodec_send_packet(dec.get(), nullptr);
    drain();
    // What the resampler still holds.
    for (;;) {
        int room = 4096;
        std::size_t at = pcm.samples.size();
        pcm.samples.resize(at + static_cast<std::size_t>(room) * channels);
        auto* out = reinterpret_cast<uint8_t*>(pcm.samples.data() + at);
        // Null input asks for buffered samples only. The loop ends when none are left or the call
        // fails.
        int got = swr_convert(swr.get(), &out, room, nullptr, 0);
        pcm.samples.resize(at + static_cast<std::size_t>(std::max(got, 0)) * channels);
        if (got <= 0) break;
    }
    if (pcm.samples.empty()) return fail("the sound track is empty");
    return AudioClip::FromPcm(name, std::move(pcm));
}

}  // namespace mg
