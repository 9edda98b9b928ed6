/*
 * Plays 16-bit samples through an SDL audio device whose callback pulls them from a
 * caller-supplied function. Open starts the SDL audio subsystem, refuses the dummy driver, and
 * opens the device with FeedDevice as the callback and a heap CallbackTarget as its userdata. The
 * device owns that target, so the target outlives every callback. The device opens paused until
 * Start, and Lock and Unlock keep the callback from running while shared state changes.
 */
#include "platform/audio.h"

#include <SDL.h>

#include <cstring>

struct PlatformAudioDevice::CallbackTarget {
    PlatformAudioCallback callback;
    void* user;
    int channels;
};

namespace {

void SDLCALL FeedDevice(void* user, Uint8* stream, int len) {
    auto* target = static_cast<PlatformAudioDevice::CallbackTarget*>(user);
    // SDL gives a length in bytes, and frames are bytes over channels times two: 4096 bytes in
    // stereo is 4096 / 4 = 1024 frames.
    int frames = len / static_cast<int>(target->channels * sizeof(int16_t));
    target->callback(target->user, reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

PlatformAudioDevice::PlatformAudioDevice() = default;

PlatformAudioDevice::~PlatformAudioDevice() {
    // Closing waits for a running callback, so the target goes after it.
    if (m_device) SDL_CloseAudioDevice(m_device);
}

std::unique_ptr<PlatformAudioDevice> PlatformAudioDevice::Open(int rate, int channels,
                                                               int bufferFrames,
                                                               PlatformAudioCallback callback,
                                                               void* user, std::string* reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *reason = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        // The dummy driver eats samples as fast as it is fed: no clock to follow.
        *reason = "the dummy audio driver does not play in real time";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto target = std::make_unique<CallbackTarget>(CallbackTarget{callback, user, channels});
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    // SDL takes the buffer size in sample frames, as a 16-bit count.
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = FeedDevice;
    want.userdata = target.get();
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        *reason = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<PlatformAudioDevice> device(new PlatformAudioDevice);
    device->m_device = id;
    device->m_target = std::move(target);
    // This is the frame count SDL reports in have, which may differ from bufferFrames.
    device->m_info.bufferFrames = have.samples;
    device->m_info.driver = driver;
    return device;
}

void PlatformAudioDevice::Start() { SDL_PauseAudioDevice(m_device, 0); }
void PlatformAudioDevice::Pause() { SDL_PauseAudioDevice(m_device, 1); }
void PlatformAudioDevice::Lock() { SDL_LockAudioDevice(m_device); }
void PlatformAudioDevice::Unlock() { SDL_UnlockAudioDevice(m_device); }
