/*
 * Opens the container, lets FFmpeg examine its streams and converts the duration to seconds,
 * closing the file on both outcomes.
 */
#include "Platform/Video/VideoProbe.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace mg {

std::optional<double> VideoProbe::Duration(const std::filesystem::path& file, std::string* error) {
    AVFormatContext* ctx = nullptr;
    int rc = avformat_open_input(&ctx, file.c_str(), nullptr, nullptr);
    if (rc < 0) {
        char buf[128];
        av_strerror(rc, buf, sizeof buf);
        if (error) *error = file.string() + ": cannot open video: " + buf;
        return std::nullopt;
    }
    std::optional<double> result;
    // FFmpeg marks an unknown duration with a negative value, so this test rejects it along with
    // 0. The unit is a millionth of a second: 2500000 becomes 2.5.
    if (avformat_find_stream_info(ctx, nullptr) >= 0 && ctx->duration > 0) {
        result = static_cast<double>(ctx->duration) / AV_TIME_BASE;
    } else if (error) {
        *error = file.string() + ": video has no known duration";
    }
    avformat_close_input(&ctx);
    return result;
}

}  // namespace mg
