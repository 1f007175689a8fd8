// The game's sounds as a player hears them: played through SDL's disk audio driver, which
// writes what reaches the audio device to a file, or not at all when no device opens.
#include "game/rules/program.h"
#include "game/ui/kstall_app.h"
#include "platform/files.h"
#include "platform/gui/sound.h"
#include "resources/game_main_layout.h"
#include "tests/game/ui/game_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The hospital's sound, installed beside the program as the game's own, and a player at the
// hospital who is asked to pay for a doctor.
void GoToHospital(GameRun& run) {
    std::ifstream wave(fs::path(GAME_SOUNDS) / "Hospital.wav", std::ios::binary);
    run.device().WriteFile(GameSoundPath(ce::GetModuleFileName(), L"Sounds\\Hospital.wav"),
                           std::string(std::istreambuf_iterator<char>(wave), {}));
    run.NewGame();
    run.doc().m_nDistrict = 6;
    run.doc().m_nHealth = 40;
    run.doc().m_nCash = 5000;
}

// The audio device of the next sound: SDL's disk driver writing to output.
void UseDiskAudio(const fs::path& output) {
    ce::StopSound();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
}

// Whether the 16-bit samples written so far hold anything but silence; the device writes in
// real time, so this waits a bounded while for the sound to come through.
bool HeardSound(const fs::path& output) {
    for (int turn = 0; turn < 100; ++turn) {
        std::ifstream in(output, std::ios::binary);
        std::int16_t sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
            if (std::abs(sample) > 256)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

TEST(GameSound, TheHospitalIsHeardOnTheAudioDevice) {
    GameRun run;
    const fs::path output = run.device().root() / "audio.raw";
    UseDiskAudio(output);
    GoToHospital(run);
    run.dialogs().Answer(wxID_YES);
    run.Click(kHospitalButton);
    EXPECT_TRUE(HeardSound(output));
    ce::StopSound();
    EXPECT_EQ(run.doc().m_nHealth, 100);
}

// The disk driver cannot open a file in a folder that does not exist: no device opens.
TEST(GameSound, WithoutAnAudioDeviceTheGameGoesOnSilently) {
    GameRun run;
    const fs::path output = run.device().root() / "no such folder" / "audio.raw";
    UseDiskAudio(output);
    GoToHospital(run);
    run.dialogs().Answer(wxID_YES);
    run.Click(kHospitalButton);
    EXPECT_EQ(run.doc().m_nHealth, 100);
    EXPECT_LT(run.doc().m_nCash, 5000);
    EXPECT_EQ(run.Text(kHealthText), "100");
    EXPECT_FALSE(fs::exists(output));
    EXPECT_TRUE(wxGetApp().m_bPlaySound);
}
