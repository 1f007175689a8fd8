/*
 * Checks how device paths written with backslashes are mapped to files below a root folder of the
 * host, and back. The root comes from environment variables, which the tests that set them
 * directly restore on leaving. The fixture puts a second host folder beside the device and links
 * the two, so paths can be tried that stay inside the root, leave it, or come back to it through a
 * link. Expected host paths are built from the exact spelling on disk, which makes letter case
 * part of each comparison.
 */
#include "platform/device_path.h"
#include "platform/files.h"

#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Restores an environment variable on leaving the scope.
class SavedVariable {
public:
    // Copies the value at once, because a later setenv may invalidate the pointer getenv returned.
    // The name is kept as a pointer only, so it must outlive the object, as a literal does.
    explicit SavedVariable(const char* name) : m_name(name) {
        if (const char* value = std::getenv(name))
            m_value = value;
    }
    // A variable that was not set before is removed again, since set but empty would be a
    // different state.
    ~SavedVariable() {
        if (m_value)
            setenv(m_name, m_value->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_value;
};

TEST(DeviceRoot, TakesTheFirstOfItsThreeSources) {
    // The three are saved before the first change. All are then set together and removed from the
    // strongest down, so each step shows which source comes next. CE_DEVICE_ROOT is taken as it
    // is, while the other two have folders appended.
    SavedVariable root("CE_DEVICE_ROOT"), data("XDG_DATA_HOME"), home("HOME");
    setenv("HOME", "/home/u", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("CE_DEVICE_ROOT", "/devices/one", 1);
    EXPECT_EQ(ce::DeviceRoot(), fs::path("/devices/one"));
    unsetenv("CE_DEVICE_ROOT");
    EXPECT_EQ(ce::DeviceRoot(), fs::path("/data/ce-device"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ce::DeviceRoot(), fs::path("/home/u/.local/share/ce-device"));
}

class DevicePath : public testing::Test {
protected:
    void SetUp() override {
        device.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
        device.MakeFolder(L"\\Program Files\\Game");
        // The name starts with the whole path of the root, so a check that merely compared leading
        // characters would take this folder for a part of the device.
        outside = device.root().string() + "-outside";
        fs::create_directory(outside);
        std::ofstream(outside / "secret") << "host";
        fs::create_directory_symlink(outside, device.Host(L"\\Out"));
        // The link's target does not exist: opening the link for writing would create a file
        // outside the device.
        fs::create_symlink(outside / "not-yet", device.Host(L"\\Windows\\dangling"));
        // A relative link counts from the folder that holds it, so this one leads back to \Windows
        // and stays inside the root.
        fs::create_directory_symlink("../Windows", device.Host(L"\\Program Files\\Win"));
    }
    // The folder lies beside the device's root, not in it, so it has to be removed separately.
    void TearDown() override { fs::remove_all(outside); }

    TempDevice device;
    fs::path outside;
};

TEST_F(DevicePath, PathsLeavingTheRootDoNotResolve) {
    // The paths leave in three ways: ".." climbs above the root, a name holds a colon, or a link
    // ends outside, which must be noticed in any letter case too.
    const wchar_t* paths[] = {
        L"..\\..\\x",           L"\\a\\..\\..\\x",       L"\\..",  L"C:\\x",
        L"\\Windows\\C:x",      L"\\Out\\secret",        L"\\Out", L"\\OUT\\secret",
        L"\\Windows\\dangling", L"\\Windows\\..\\..\\x",
    };
    for (const wchar_t* path : paths) {
        SCOPED_TRACE(fs::path(path));
        EXPECT_FALSE(ce::HostPathOf(path));
        EXPECT_EQ(ce::GetFileAttributes(path), ce::INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(ce::OpenFile(path, "w"), nullptr);
    }
    // Mode "w" creates or empties what it opens, so the missing file and the first byte still in
    // place show that no refused open reached the host.
    EXPECT_FALSE(fs::exists(outside / "not-yet"));
    EXPECT_EQ(std::ifstream(outside / "secret").rdbuf()->sgetc(), 'h');
}

TEST_F(DevicePath, ResolvesInsideTheRoot) {
    // Doubled, forward or absent leading slashes and dot parts are evened out. Parts that exist
    // take their spelling from the disk, while missing ones keep the one given, as New Folder
    // does. A link inside the root keeps its own name in the result: Win does not become Windows.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"\\Windows\\HTCHomeSettings.xml", L"\\Windows\\HTCHomeSettings.xml"},
        {L"\\\\Windows\\\\HTCHomeSettings.xml", L"\\Windows\\HTCHomeSettings.xml"},
        {L"/Windows/HTCHomeSettings.xml", L"\\Windows\\HTCHomeSettings.xml"},
        {L"Windows\\HTCHomeSettings.xml", L"\\Windows\\HTCHomeSettings.xml"},
        {L"\\Program Files\\..\\Windows\\.\\HTCHomeSettings.xml",
         L"\\Windows\\HTCHomeSettings.xml"},
        {L"\\WINDOWS\\htchomesettings.XML", L"\\Windows\\HTCHomeSettings.xml"},
        {L"\\windows\\New Folder\\New.txt", L"\\Windows\\New Folder\\New.txt"},
        {L"\\program files\\win\\HTCHomeSettings.xml",
         L"\\Program Files\\Win\\HTCHomeSettings.xml"},
    };
    for (const auto& [path, literal] : cases) {
        SCOPED_TRACE(fs::path(path));
        EXPECT_EQ(ce::HostPathOf(path), device.Host(literal));
    }
    EXPECT_EQ(ce::HostPathOf(L"\\"), device.root());
    EXPECT_EQ(ce::HostPathOf(L""), device.root());
}

// The root named now is the one paths stay in: a link from a second device into the first
// leads out of the second.
TEST_F(DevicePath, EachRootIsTheOneNamedNow) {
    const std::wstring settings = L"\\Windows\\HTCHomeSettings.xml";
    EXPECT_EQ(ce::HostPathOf(settings), device.Host(settings));
    {
        TempDevice second;
        fs::create_directory_symlink(device.Host(L"\\Windows"), second.Host(L"\\Windows"));
        EXPECT_FALSE(ce::HostPathOf(settings));
        EXPECT_EQ(ce::HostPathOf(L"\\Own.txt"), second.Host(L"\\Own.txt"));
    }
    // With the second device gone the first is the root again, and the same path must resolve as
    // before.
    EXPECT_EQ(ce::HostPathOf(settings), device.Host(settings));
}

TEST_F(DevicePath, NewFilesTakeTheGivenSpelling) {
    std::FILE* file = ce::OpenFile(L"\\WINDOWS\\Hh_New.PNG", "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(device.Exists(L"\\Windows\\Hh_New.PNG"));
    // The test device looks names up in exact letter case, so this shows that the new file went
    // into the existing folder and no second one was made.
    EXPECT_FALSE(device.Exists(L"\\WINDOWS"));
}

// Lookups in another letter case answer from a listing of the folder kept between calls;
// whoever changes the folder, the layer or another program, the next lookup sees it.
TEST_F(DevicePath, LookupsIgnoringCaseFollowEveryChange) {
    // For a name that is not there, the literal repeats the spelling asked for; for one that is,
    // it gives the spelling on disk. The literal thus tells whether the lookup found the file.
    const auto resolves = [&](const wchar_t* path, const wchar_t* literal) {
        EXPECT_EQ(ce::HostPathOf(path), device.Host(literal)) << fs::path(path);
    };
    resolves(L"\\windows\\HTCHOMESETTINGS.XML", L"\\Windows\\HTCHomeSettings.xml");
    resolves(L"\\windows\\new.txt", L"\\Windows\\new.txt");

    ASSERT_TRUE(ce::CopyFile(L"\\Windows\\HTCHomeSettings.xml", L"\\Windows\\New.TXT", false));
    resolves(L"\\windows\\NEW.txt", L"\\Windows\\New.TXT");
    ASSERT_TRUE(ce::MoveFile(L"\\windows\\new.txt", L"\\Windows\\Moved.TXT"));
    resolves(L"\\windows\\new.txt", L"\\Windows\\new.txt");
    resolves(L"\\windows\\moved.txt", L"\\Windows\\Moved.TXT");
    // Writing under another spelling replaces the file but keeps the name it already has.
    ASSERT_TRUE(ce::WriteFileDurably(L"\\Windows\\moved.TXT", "x"));
    resolves(L"\\windows\\MOVED.txt", L"\\Windows\\Moved.TXT");
    ASSERT_TRUE(ce::DeleteFile(L"\\windows\\MOVED.txt"));
    resolves(L"\\windows\\moved.txt", L"\\Windows\\moved.txt");
    ASSERT_TRUE(ce::CreateDirectory(L"\\Windows\\Sub"));
    resolves(L"\\windows\\SUB", L"\\Windows\\Sub");
    ASSERT_TRUE(ce::RemoveDirectory(L"\\windows\\sub"));
    resolves(L"\\windows\\SUB", L"\\Windows\\SUB");

    device.WriteFile(L"\\Windows\\Other.TXT", "made by another program");
    resolves(L"\\windows\\other.txt", L"\\Windows\\Other.TXT");
    // This rename goes straight to the host, so the layer can learn of it only from the folder
    // itself.
    fs::rename(device.Host(L"\\Windows\\Other.TXT"), device.Host(L"\\Windows\\OTHER.txt"));
    resolves(L"\\windows\\other.txt", L"\\Windows\\OTHER.txt");
    // Of two spellings the first in name order is taken, the other once it is alone.
    device.WriteFile(L"\\Windows\\Other.txt", "second spelling");
    resolves(L"\\windows\\other.txt", L"\\Windows\\OTHER.txt");
    ASSERT_TRUE(ce::DeleteFile(L"\\Windows\\OTHER.txt"));
    resolves(L"\\windows\\other.txt", L"\\Windows\\Other.txt");
}

TEST_F(DevicePath, DevicePathOfAHostPath) {
    EXPECT_EQ(ce::DevicePathOf(device.Host(L"\\Windows\\HTCHomeSettings.xml")),
              L"\\Windows\\HTCHomeSettings.xml");
    EXPECT_EQ(ce::DevicePathOf(device.root()), L"\\");
    EXPECT_EQ(ce::DevicePathOf(outside / "secret"), std::nullopt);
    // This host path begins with the root, yet its link leads out, so the text of the path alone
    // does not decide.
    EXPECT_EQ(ce::DevicePathOf(device.Host(L"\\Out\\secret")), std::nullopt);
}

TEST(ModuleFileName, IsInsideTheDeviceOrUnderProgramFiles) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    const std::wstring name = program.filename().wstring();
    {
        TempDevice device;
        // The program does not lie in the temporary root, so it gets a path under Program Files,
        // in a folder of its own name.
        EXPECT_EQ(ce::GetModuleFileName(), L"\\Program Files\\" + name + L"\\" + name);
    }
    SavedVariable root("CE_DEVICE_ROOT");
    // The root becomes the folder two levels above the program, which is then inside the device:
    // with root /a and program /a/b/t the name is \b\t.
    setenv("CE_DEVICE_ROOT", program.parent_path().parent_path().c_str(), 1);
    EXPECT_EQ(ce::GetModuleFileName(),
              L"\\" + program.parent_path().filename().wstring() + L"\\" + name);
    EXPECT_EQ(ce::GetWindowsFolder(), L"\\Windows");
}

} // namespace
