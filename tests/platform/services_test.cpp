// The platform's services in a program without a wxApp, as the engine's tests run them.
#include "platform/gui/sound.h"
#include "platform/gui/ui.h"
#include "platform/settings_broadcast.h"

#include "tests/support/temp_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// One listener stays until it is removed from outside, the other takes itself off inside its first
// call, which must not upset the broadcast that is calling it.
TEST(SettingsBroadcast, ReachesEveryListenerUntilRemoved) {
    std::vector<std::uint32_t> first, second;
    const int firstId = ce::AddSettingChangeListener([&](std::uint32_t w) { first.push_back(w); });
    // Declared ahead of the assignment because the lambda captures it by reference and reads it
    // when called, by which time it holds the real id.
    int secondId = 0;
    secondId = ce::AddSettingChangeListener([&](std::uint32_t w) {
        second.push_back(w);
        ce::RemoveSettingChangeListener(secondId); // leaves while it is called
    });
    // 7 reaches both listeners, 8 the first alone, and 9 neither, hence {7, 8} and {7} below.
    ce::BroadcastSettingChange(7);
    ce::BroadcastSettingChange(8);
    ce::RemoveSettingChangeListener(firstId);
    ce::BroadcastSettingChange(9);
    EXPECT_EQ(first, (std::vector<std::uint32_t>{7, 8}));
    EXPECT_EQ(second, (std::vector<std::uint32_t>{7}));
}

TEST(UiWithoutApplication, DoesNothing) {
    ce::UseGuiUserInterface();
    // Lives to the end of the test, so its destructor too has to cope with having no application.
    ce::WaitCursor cursor;
    ce::PumpPendingEvents();
    EXPECT_EQ(ce::GetMainWindow(), nullptr);
}

// A mono 8-bit wave of the given length in seconds.
std::string Wave(int seconds) {
    // One byte a sample, so thirty seconds come to 240,000 bytes.
    const std::uint32_t rate = 8000, size = rate * seconds;
    // Copies the integer's bytes in memory order, which gives the little-endian fields of RIFF on
    // a little-endian host.
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // 36 counts what follows the size field besides the samples: 4 for WAVE, 24 for the fmt chunk
    // and 8 for the data header. The samples are 0x80, the midpoint of unsigned 8-bit sound, so
    // the wave is silent.
    return "RIFF" + u32(36 + size) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate) + u16(1) + u16(8) + "data" + u32(size) + std::string(size, '\x80');
}

TEST(Sound, PlaysWithoutWaitingAndStaysSilentWithoutAWave) {
    TempDevice device;
    device.WriteFile(L"\\Program Files\\Kerbstall\\Sounds\\Clap.wav", Wave(30));
    device.WriteFile(L"\\Program Files\\Kerbstall\\Sounds\\dump.wav", Wave(1));
    device.WriteFile(L"\\Program Files\\Kerbstall\\Sounds\\Broken.wav", "RIFF-not-a-wave");

    for (const wchar_t* silent :
         {L"\\Program Files\\Kerbstall\\Sounds\\Missing.wav",
          L"\\Program Files\\Kerbstall\\Sounds\\Broken.wav", L"\\..\\outside.wav"}) {
        // These cases come before the playable sounds, since audio left open by one of those would
        // spoil the check.
        ce::PlayWaveAsync(silent);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "opened audio for a missing sound";
    }
    // A thirty-second sound that blocked would hold the test for its length.
    ce::PlayWaveAsync(L"\\program files\\kerbstall\\sounds\\clap.wav");
    // Open audio also shows that the lower-case path found Clap.wav.
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ce::PlayWaveAsync(L"\\Program Files\\Kerbstall\\Sounds\\dump.wav");
    ce::StopSound();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // Stopping closes the audio subsystem, so a later sound has to be able to open it again.
    ce::PlayWaveAsync(L"\\Program Files\\Kerbstall\\Sounds\\dump.wav");
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ce::StopSound();
}

} // namespace
