/*
 * Decodes the track on the audio callback and keeps MusicClock told how far decoding has got. The
 * main thread takes the device lock for its seek, start and position reads, so they do not overlap
 * a callback. Load must run first; without an opened track Play, Pause and GetPosition do nothing.
 */
#include "shell/music.h"

#include <chrono>
#include <cstring>

#include "base/assert.h"
#include "base/log.h"
#include "platform/audio.h"
#include "platform/filesystem.h"
#include "platform/mp3decoder.h"
#include "shell/musicclock.h"

namespace {

constexpr int kCallbackFrames = 1024;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Music::Music() = default;
Music::~Music() {
    m_device.reset();  // stops the callback before the stream goes
}

void Music::Load(const std::string& path) {
    std::string resolved = PlatformResolvePath(path);
    auto stream = std::make_unique<PlatformMp3Decoder>();
    std::string error;
    if (!stream->Open(resolved, &error)) {
        LogMessage("music: couldn't open %s: %s", path.c_str(), error.c_str());
        return;
    }
    m_stream = std::move(stream);
    std::string reason;
    m_device = PlatformAudioDevice::Open(m_stream->Rate(), m_stream->Channels(), kCallbackFrames,
                                         &Music::Feed, this, &reason);
    // Silent when the device could not be opened; the clock then gets a latency of 0.
    m_silent = !m_device;
    int latency = m_device ? m_device->Info().bufferFrames : 0;
    m_clock = std::make_unique<MusicClock>(m_stream->Rate(), latency, m_stream->LengthFrames());
    if (m_silent)
        LogMessage("music: no audio device (%s); the clock runs silently", reason.c_str());
}

void Music::Feed(void* user, int16_t* out, int frameCount) {
    auto* self = static_cast<Music*>(user);
    int channels = self->m_stream->Channels();
    // Read may return fewer frames than asked for, and the rest is zero-filled. With 1024 asked,
    // 300 got and 2 channels, 1448 samples from sample 600 on are zeroed.
    int got = self->m_stream->Read(out, frameCount);
    std::memset(out + static_cast<size_t>(got) * channels, 0,
                static_cast<size_t>(frameCount - got) * channels * sizeof(int16_t));
    self->m_decodedFrame += got;
    self->m_clock->OnCallback(self->m_decodedFrame, Now());
}

void Music::SetPosition(float seconds) {
    if (!m_stream) {
        ASSERT(false);
    }
    // Truncated to a whole frame: 1.5 s at 44100 Hz is frame 66150.
    long long frame = static_cast<long long>(static_cast<double>(seconds) * m_stream->Rate());
    // Locked so that a callback cannot read from the decoder or update the clock during the seek.
    if (m_device) m_device->Lock();
    bool ok = m_stream->Seek(frame);
    if (ok) {
        m_decodedFrame = frame;
        m_clock->SetFrame(frame);
    }
    if (m_device) m_device->Unlock();
    if (!ok) {
        ASSERT(false);
    }
}

void Music::Play() {
    if (!m_stream) return;
    if (m_device) {
        m_device->Lock();
        // The clock starts under the lock and before the device, so the first callback already
        // finds it started.
        m_clock->Start(Now());
        m_device->Unlock();
        m_device->Start();
    } else {
        m_clock->Start(Now());
    }
}

void Music::Pause() {
    if (!m_stream) return;
    const float position = GetPosition();
    if (m_device) m_device->Pause();
    // Seeks back to the position just read, so Play resumes from what was last reported rather
    // than from where decoding had got to.
    SetPosition(position);
}

float Music::GetPosition() {
    if (!m_stream) return 0.0f;
    if (m_device) m_device->Lock();
    double position = m_clock->Position(Now(), m_silent);
    if (m_device) m_device->Unlock();
    return static_cast<float>(position);
}
