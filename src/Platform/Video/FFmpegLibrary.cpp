// The FFmpeg entry points the video code calls, defined here and handed on to the libraries,
// which are opened the first time one is called. FFmpeg's libraries pull in some hundred more
// (codecs, network and font libraries): loaded at start they cost every run tens of milliseconds,
// while only the splash video needs them.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "Platform/Core/Log.h"

namespace {

// The values index both kSonames and g_handles, so their order must match the name table below.
// kLibraries comes last to serve as the array size.
enum Library { kFormat, kCodec, kScale, kResample, kUtil, kLibraries };

// Builds the file name from the major version in the headers compiled against, so that the library
// opened has the matching binary interface. With a major of 60, avformat gives libavformat.so.60.
#define MG_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)
constexpr const char* kSonames[kLibraries] = {
    MG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), MG_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    MG_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), MG_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    MG_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR)};
#undef MG_SONAME

// An entry stays null if its library could not be opened. Nothing here closes a handle, because
// the forwarders below keep function pointers into these libraries for the rest of the run.
void* g_handles[kLibraries] = {};

// Opened once, by whichever thread asks first; a library that is missing is reported once and its
// calls then fail as FFmpeg's own do.
void* Find(Library library, const char* symbol) {
    static std::once_flag opened;
    // Threads that arrive during the first call wait for the loop to end, so they read g_handles
    // only once it is filled. All five libraries are tried in that one pass, and a failed one is
    // not tried again.
    std::call_once(opened, [] {
        for (int i = 0; i < kLibraries; ++i) {
            // RTLD_NOW resolves undefined functions at once, so a library with unmet dependencies
            // fails here, where it can be reported, and not in the middle of a later call.
            // RTLD_LOCAL keeps its symbols out of the global scope.
            g_handles[i] = dlopen(kSonames[i], RTLD_NOW | RTLD_LOCAL);
            if (!g_handles[i]) {
                // Reading dlerror clears it, so the text is fetched once and kept for both the
                // test and the message.
                const char* why = dlerror();
                mg::Log::Error(std::string("Video: cannot load ") + kSonames[i] + ": " +
                               (why ? why : "not found"));
            }
        }
    });
    // The lookup goes through the library's own handle, so it finds FFmpeg's function and not the
    // forwarder of the same name defined in this file, which would end up calling itself.
    void* f = g_handles[library] ? dlsym(g_handles[library], symbol) : nullptr;
    // Logs a missing symbol only when its library did open; a missing library has already been
    // reported above.
    if (!f && g_handles[library])
        mg::Log::Error(std::string("Video: ") + kSonames[library] + " has no " + symbol);
    return f;
}

}  // namespace

// Defines a function under FFmpeg's own name that looks up the real one on its first call and
// passes the arguments on. The static keeps the result, so Find runs once per function, and a null
// is kept too: a function that failed to load goes on returning the failed value. Both params and
// args carry their own parentheses. For av_read_frame the lookup becomes Find(kFormat,
// "av_read_frame"). The signature must agree with the header's declaration, since the pointer type
// is taken from it.
#define MG_FORWARD(library, ret, name, params, args, failed)               \
    extern "C" ret name params {                                           \
        using Fn = decltype(&::name);                                      \
        static const Fn real = reinterpret_cast<Fn>(Find(library, #name)); \
        if (!real) return failed;                                          \
        return real args;                                                  \
    }
// The same for functions without a result: if the real one is missing, the call does nothing. For
// the freeing functions that leaves nothing behind, as the forwarded allocators fail when their
// library is missing.
#define MG_FORWARD_VOID(library, name, params, args)                       \
    extern "C" void name params {                                          \
        using Fn = decltype(&::name);                                      \
        static const Fn real = reinterpret_cast<Fn>(Find(library, #name)); \
        if (real) real args;                                               \
    }

// Functions returning int fail with AVERROR(ENOSYS), which is negative like FFmpeg's own errors,
// so the usual test for a result below zero catches it. Those returning a pointer fail with null.
// A new FFmpeg call in the video code needs its own entry here, under the library that exports it.
MG_FORWARD(kFormat, int, avformat_open_input,
           (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),
           (ps, url, fmt, options), AVERROR(ENOSYS))
MG_FORWARD(kFormat, int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options),
           (ic, options), AVERROR(ENOSYS))
MG_FORWARD_VOID(kFormat, avformat_close_input, (AVFormatContext * *s), (s))
MG_FORWARD(kFormat, int, av_find_best_stream,
           (AVFormatContext * ic, enum AVMediaType type, int wanted, int related, const AVCodec** decoder,
            int flags),
           (ic, type, wanted, related, decoder, flags), AVERROR(ENOSYS))
MG_FORWARD(kFormat, int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt), AVERROR(ENOSYS))
MG_FORWARD(kFormat, int, av_seek_frame, (AVFormatContext * s, int stream, int64_t timestamp, int flags),
           (s, stream, timestamp, flags), AVERROR(ENOSYS))

MG_FORWARD(kCodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec), nullptr)
MG_FORWARD_VOID(kCodec, avcodec_free_context, (AVCodecContext * *avctx), (avctx))
MG_FORWARD(kCodec, int, avcodec_parameters_to_context, (AVCodecContext * codec, const AVCodecParameters* par),
           (codec, par), AVERROR(ENOSYS))
MG_FORWARD(kCodec, int, avcodec_open2, (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options),
           (avctx, codec, options), AVERROR(ENOSYS))
MG_FORWARD(kCodec, int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket* avpkt), (avctx, avpkt),
           AVERROR(ENOSYS))
MG_FORWARD(kCodec, int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame* frame), (avctx, frame),
           AVERROR(ENOSYS))
MG_FORWARD_VOID(kCodec, avcodec_flush_buffers, (AVCodecContext * avctx), (avctx))
MG_FORWARD(kCodec, AVPacket*, av_packet_alloc, (void), (), nullptr)
MG_FORWARD_VOID(kCodec, av_packet_free, (AVPacket * *pkt), (pkt))
MG_FORWARD_VOID(kCodec, av_packet_unref, (AVPacket * pkt), (pkt))

MG_FORWARD(kScale, SwsContext*, sws_getCachedContext,
           (SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
            enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
            const double* param),
           (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param),
           nullptr)
MG_FORWARD(kScale, int, sws_scale,
           (SwsContext * c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
            int srcSliceH, uint8_t* const dst[], const int dstStride[]),
           (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride), AVERROR(ENOSYS))
MG_FORWARD_VOID(kScale, sws_freeContext, (SwsContext * context), (context))

MG_FORWARD(kResample, int, swr_alloc_set_opts2,
           (SwrContext * *ps, AVChannelLayout* outLayout, enum AVSampleFormat outFormat, int outRate,
            AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate, int logOffset,
            void* logContext),
           (ps, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext),
           AVERROR(ENOSYS))
MG_FORWARD(kResample, int, swr_init, (SwrContext * s), (s), AVERROR(ENOSYS))
MG_FORWARD_VOID(kResample, swr_free, (SwrContext * *s), (s))
MG_FORWARD(kResample, int, swr_convert,
           (SwrContext * s, uint8_t** out, int outCount, const uint8_t** in, int inCount),
           (s, out, outCount, in, inCount), AVERROR(ENOSYS))
MG_FORWARD(kResample, int, swr_get_out_samples, (SwrContext * s, int inSamples), (s, inSamples),
           AVERROR(ENOSYS))

MG_FORWARD(kUtil, AVFrame*, av_frame_alloc, (void), (), nullptr)
MG_FORWARD_VOID(kUtil, av_frame_free, (AVFrame * *frame), (frame))
MG_FORWARD_VOID(kUtil, av_frame_unref, (AVFrame * frame), (frame))
MG_FORWARD_VOID(kUtil, av_frame_move_ref, (AVFrame * dst, AVFrame* src), (dst, src))
MG_FORWARD_VOID(kUtil, av_channel_layout_default, (AVChannelLayout * layout, int channels),
                (layout, channels))
MG_FORWARD_VOID(kUtil, av_channel_layout_uninit, (AVChannelLayout * layout), (layout))

// Never fails to say something: an error code is worth its number when libavutil is missing.
extern "C" int av_strerror(int errnum, char* errbuf, size_t errbuf_size) {
    using Fn = decltype(&::av_strerror);
    // Written out by hand because the macros can only return a fixed value, while this one has to
    // fill the caller's buffer.
    static const Fn real = reinterpret_cast<Fn>(Find(kUtil, "av_strerror"));
    if (real) return real(errnum, errbuf, errbuf_size);
    // A null or zero-sized buffer is left untouched. Otherwise snprintf cuts the text to fit and
    // terminates it. The first message has no placeholder, so errnum is then simply ignored; an
    // errnum of -5 gives "error -5".
    if (errbuf && errbuf_size > 0)
        std::snprintf(errbuf, errbuf_size, errnum == AVERROR(ENOSYS) ? "FFmpeg is not installed" : "error %d",
                      errnum);
    return 0;
}

#undef MG_FORWARD
#undef MG_FORWARD_VOID
