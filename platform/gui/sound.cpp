/*
 * Decodes a wave file into memory, converts it to one fixed format and queues it on a single
 * shared SDL device, so the caller returns while SDL plays. The device opens with the first usable
 * sound and stays open between sounds until StopSound or program exit. Samples are prepared before
 * the device is touched, so a path that yields none leaves a sound already playing alone.
 */
#include "platform/gui/sound.h"

#include "platform/device_path.h"

#include <SDL.h>

#include <vector>

namespace ce {
namespace {

// Every wave is converted to this one format, so a single device serves all of them.
SDL_AudioSpec DeviceFormat() {
    SDL_AudioSpec audio{};
    audio.freq = 44100;
    audio.format = AUDIO_S16SYS;
    audio.channels = 2;
    audio.samples = 2048;
    return audio;
}

class Player {
public:
    ~Player() { Close(); }

    // Opens the audio device on first use; false when there is none.
    bool Open() {
        if (m_device)
            return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        const SDL_AudioSpec wanted = DeviceFormat();
        // With no callback set the device takes queued samples, and the final 0 allows no format
        // changes, so SDL converts when the hardware differs.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (!m_device) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // A newly opened device starts paused and would not play its queue.
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    void Replace(const std::vector<Uint8>& samples) {
        SDL_ClearQueuedAudio(m_device);
        // SDL copies the bytes, so the caller's vector need not outlive the call.
        SDL_QueueAudio(m_device, samples.data(), static_cast<Uint32>(samples.size()));
    }

    void Close() {
        if (!m_device)
            return;
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_device = 0;
    }

private:
    SDL_AudioDeviceID m_device = 0;
};

Player& ThePlayer() {
    static Player player;
    return player;
}

// The wave's samples in the device's format; empty when the file is missing or no wave.
std::vector<Uint8> SamplesOf(const std::filesystem::path& file) {
    SDL_AudioSpec wave{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wave, &buffer, &length))
        return {};
    const SDL_AudioSpec device = DeviceFormat();
    SDL_AudioCVT cvt;
    std::vector<Uint8> samples;
    if (SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, device.format,
                          device.channels, device.freq) >= 0) {
        samples.assign(buffer, buffer + length);
        // Conversion runs in place and can need more room than its result: 1000 bytes of 22050 Hz
        // mono 16-bit sound end near 4000, and len_cvt gives the length to keep.
        samples.resize(std::size_t(length) * cvt.len_mult);
        cvt.len = static_cast<int>(length);
        cvt.buf = samples.data();
        if (SDL_ConvertAudio(&cvt) == 0)
            samples.resize(cvt.len_cvt);
        else
            samples.clear();
    }
    SDL_FreeWAV(buffer);
    return samples;
}

} // namespace

void PlayWaveAsync(const std::wstring& devicePath) {
    auto file = HostPathOf(devicePath);
    if (!file)
        return;
    const std::vector<Uint8> samples = SamplesOf(*file);
    if (samples.empty() || !ThePlayer().Open())
        return;
    ThePlayer().Replace(samples);
}

void StopSound() {
    ThePlayer().Close();
}

} // namespace ce
