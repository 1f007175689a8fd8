#pragma once
#include <string>

namespace ce {

// Plays a wave file asynchronously; a new sound replaces the one playing. Silent when the
// file is missing or no audio device exists.
void PlayWaveAsync(const std::wstring& devicePath);
// Stops the sound playing and releases the audio device.
void StopSound();

} // namespace ce
