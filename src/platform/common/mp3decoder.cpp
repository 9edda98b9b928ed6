/*
 * Wraps one mpg123 handle that decodes a file to signed 16-bit interleaved frames at the file's
 * own rate and channel count. Open creates and configures the handle and scans the whole file for
 * its length. The handle is stored in Impl only when every step succeeds, so each failure frees it
 * and leaves the decoder without one. Seek and Read work on that handle and give false or 0 when
 * Open never succeeded.
 */
#include "platform/mp3decoder.h"

#include <mpg123.h>

struct PlatformMp3Decoder::Impl {
    mpg123_handle* handle = nullptr;
};

PlatformMp3Decoder::PlatformMp3Decoder() : m_impl(new Impl) {}

PlatformMp3Decoder::~PlatformMp3Decoder() {
    if (m_impl->handle) {
        mpg123_close(m_impl->handle);
        mpg123_delete(m_impl->handle);
    }
}

bool PlatformMp3Decoder::Open(const std::string& path, std::string* error) {
#if MPG123_API_VERSION < 46
    // Below API version 46 the library needs mpg123_init before any handle. The function-local
    // static makes that happen once per process.
    static const bool initialised = mpg123_init() == MPG123_OK;
    (void)initialised;
#endif
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
        *error = mpg123_plain_strerror(err);
        return false;
    }
    // Gapless decoding drops encoder padding; quiet stops the library printing its own messages.
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(h, path.c_str()) != MPG123_OK ||
        mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) {
        *error = mpg123_strerror(h);
        mpg123_delete(h);
        return false;
    }
    // Fix the output to signed 16 bits at the file's own rate and channel count.
    mpg123_format_none(h);
    // mpg123_scan reads the whole file so that mpg123_length is exact rather than estimated.
    if (mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_scan(h) != MPG123_OK) {
        *error = mpg123_strerror(h);
        mpg123_close(h);
        mpg123_delete(h);
        return false;
    }
    // The length is counted in samples per channel, which is frames here.
    off_t length = mpg123_length(h);
    if (length <= 0) {
        *error = "no audio frames";
        mpg123_close(h);
        mpg123_delete(h);
        return false;
    }
    m_impl->handle = h;
    m_rate = static_cast<int>(rate);
    m_channels = channels;
    m_lengthFrames = length;
    return true;
}

bool PlatformMp3Decoder::Seek(int64_t frame) {
    // The frame index is passed as the sample offset from the start.
    return m_impl->handle && mpg123_seek(m_impl->handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

int PlatformMp3Decoder::Read(int16_t* out, int frameCount) {
    if (!m_impl->handle) return 0;
    // Example: 1024 frames in stereo ask for 1024 · 2 · 2 = 4096 bytes.
    size_t wanted = static_cast<size_t>(frameCount) * m_channels * sizeof(int16_t);
    size_t total = 0;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
    while (total < wanted) {
        size_t done = 0;
        int res = mpg123_read(m_impl->handle, bytes + total, wanted - total, &done);
        total += done;
        // A format change only reports news, so decoding continues.
        if (res == MPG123_NEW_FORMAT) continue;
        // End of stream, an error, or a read with no progress stops the loop, returning whatever
        // was already decoded.
        if (res != MPG123_OK || done == 0) break;
    }
    // Integer division drops a trailing partial frame.
    return static_cast<int>(total / (m_channels * sizeof(int16_t)));
}
