/*
 * Checks how the saved-game file type is written to the registry and how a sound's path is built
 * from the program's path.
 */
#include "game/rules/program.h"

#include "platform/registry.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

TEST(Program, FileTypeOpensSavedGamesWithTheProgram) {
    TempDevice device;
    RegisterFileType(L"\\Program Files\\Game\\Kerbstall.exe");
    const struct {
        std::wstring key;
        std::wstring value;
    } cases[] = {
        {L"Kerbstall.Document", L"Kerbstall Saved Game"},
        {L"Kerbstall.Document\\Shell\\Open\\Command",
         L"\"\\Program Files\\Game\\Kerbstall.exe\" \"%1\""},
        {L"Kerbstall.Document\\DefaultIcon", L"\\Program Files\\Game\\Kerbstall.exe,0"},
        {L".ksg", L"Kerbstall.Document"},
    };
    for (const auto& c : cases) {
        const auto key = ce::RegKey::Open(ce::Hive::ClassesRoot, c.key);
        // The key is dereferenced on the next line, so a missing key has to end the test here.
        ASSERT_TRUE(key) << c.key;
        EXPECT_EQ(key->QueryString(L""), c.value) << c.key;
    }
}

TEST(Program, SoundsLieInTheProgramsFolder) {
    EXPECT_EQ(GameSoundPath(L"\\Program Files\\Game\\Kerbstall.exe", L"Sounds\\Clap.wav"),
              L"\\Program Files\\Game\\Sounds\\Clap.wav");
    // The folder is what runs up to and including the last backslash: a program in the root keeps
    // that one backslash, and a bare name adds no folder.
    EXPECT_EQ(GameSoundPath(L"\\Kerbstall", L"Sounds\\Clap.wav"), L"\\Sounds\\Clap.wav");
    EXPECT_EQ(GameSoundPath(L"Kerbstall", L"Sounds\\Clap.wav"), L"Sounds\\Clap.wav");
}
