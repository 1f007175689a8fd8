// What the installer accepts from a package's manifest and from the command line before it
// writes anything.
#include "platform/ceinstall/installer.h"
#include "tests/setup/device_snapshot.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = SETUP_FIXTURES_DIR;

// SetUp writes no manifest, so a test that installs supplies its own, through WriteManifest or
// from a fixture. The package lies beside the device root and therefore stays out of the device
// snapshots.
class InstallManifest : public testing::Test {
protected:
    void SetUp() override {
        device.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
        device.WriteFile(L"\\Windows\\hh_clock.png", "clock");
        device.WriteRegistry("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=dword:00000001\n");
        package = device.root().string() + "-package";
        // The folder sub and the file in it exist so that a SetupModule naming either is refused
        // for what it names, not because nothing is there.
        fs::create_directories(package / "sub");
        std::ofstream(package / "tool") << "program";
        std::ofstream(package / "sub" / "b.txt") << "b";
        std::ofstream(package / "setup.so") << "not loaded: no test here gets that far";
    }
    void TearDown() override { fs::remove_all(package); }

    // Binary mode writes the bytes as given, which matters for the byte order mark and the \r\n
    // line ends in SkipsAByteOrderMark.
    void WriteManifest(const std::string& text) const {
        std::ofstream(package / "package.manifest", std::ios::binary) << text;
    }

    TempDevice device;
    fs::path package;
};

} // namespace

TEST_F(InstallManifest, RefusesBeforeWritingAnything) {
    const fs::path outside = device.root().string() + "-outside";
    fs::create_directories(outside);
    // The links give forbidden places other names: \Apps is the Windows folder, \Mgr the
    // installer's folder, and \Out leads off the device. A check of the text alone would let them
    // through.
    fs::create_directory_symlink(device.Host(L"\\Windows"), device.Host(L"\\Apps"));
    fs::create_directory_symlink(outside, device.Host(L"\\Out"));
    // Other plays the part of a second package's record, which an install into
    // \Windows\AppMgr\Other would mix with its own files.
    device.MakeFolder(L"\\Windows\\AppMgr\\Other");
    fs::create_directory_symlink(device.Host(L"\\Windows\\AppMgr"), device.Host(L"\\Mgr"));
    // Some cases look harmless until followed step by step. In \Program Files\Tool..\..\Other the
    // step "Tool.." is an ordinary name and the next one climbs, so the path ends at \Program
    // Files\Other. \Windows\..\Windows\AppMgr ends at the installer's folder. In the C1 case, the
    // bytes C2 85 are the UTF-8 form of the control character U+0085, which a test for bytes below
    // 0x20 would miss.
    const struct {
        const char* what;
        std::string manifest;
    } cases[] = {
        {"no manifest", ""},
        {"no name", "InstallDir=\\Program Files\\Tool\n"},
        {"name ..", "Name=..\nInstallDir=\\Program Files\\Tool\n"},
        {"name .", "Name=.\nInstallDir=\\Program Files\\Tool\n"},
        {"name ..\\..", "Name=..\\..\nInstallDir=\\Program Files\\Tool\n"},
        {"name with a slash", "Name=a/b\nInstallDir=\\Program Files\\Tool\n"},
        {"name with a backslash", "Name=a\\b\nInstallDir=\\Program Files\\Tool\n"},
        {"name with a tab", "Name=a\tb\nInstallDir=\\Program Files\\Tool\n"},
        {"name with a C1 control", "Name=a\xC2\x85\nInstallDir=\\Program Files\\Tool\n"},
        {"module in a subfolder", "Name=Tool\nInstallDir=\\Tool\nSetupModule=sub/b.txt\n"},
        {"module with a backslash", "Name=Tool\nInstallDir=\\Tool\nSetupModule=sub\\b.txt\n"},
        {"module on the host", "Name=Tool\nInstallDir=\\Tool\nSetupModule=/usr/lib/libc.so.6\n"},
        {"module missing", "Name=Tool\nInstallDir=\\Tool\nSetupModule=gone.so\n"},
        {"module a folder", "Name=Tool\nInstallDir=\\Tool\nSetupModule=sub\n"},
        {"module ..", "Name=Tool\nInstallDir=\\Tool\nSetupModule=..\n"},
        {"no install folder", "Name=Tool\n"},
        {"a relative install folder", "Name=Tool\nInstallDir=Program Files\\Tool\n"},
        {"the root", "Name=Tool\nInstallDir=\\\n"},
        {"the root by slash", "Name=Tool\nInstallDir=/\n"},
        {"the root by ..", "Name=Tool\nInstallDir=\\Program Files/..\n"},
        {"outside by ..", "Name=Tool\nInstallDir=\\..\\Tool\n"},
        {"a folder on the way outside it",
         "Name=Tool\nInstallDir=\\Program Files\\Tool..\\..\\Other\n"},
        {"a . step", "Name=Tool\nInstallDir=\\Program Files\\.\\Tool\n"},
        {"a drive", "Name=Tool\nInstallDir=C:\\Tool\n"},
        {"the Windows folder", "Name=Tool\nInstallDir=\\Windows\n"},
        {"the Windows folder in capitals", "Name=Tool\nInstallDir=\\WINDOWS\\\n"},
        {"a link to the Windows folder", "Name=Tool\nInstallDir=\\Apps\n"},
        {"a link out of the device", "Name=Tool\nInstallDir=\\Out\\Tool\n"},
        {"the installer's folder", "Name=Evil\nInstallDir=\\Windows\\AppMgr\n"},
        {"the installer's folder in other case", "Name=Evil\nInstallDir=\\WINDOWS\\appmgr\n"},
        {"the installer's folder by ..", "Name=Evil\nInstallDir=\\Windows\\..\\Windows\\AppMgr\n"},
        {"a record folder by slashes", "Name=Evil\nInstallDir=/Windows/AppMgr/Other/\n"},
        {"another package's record", "Name=Evil\nInstallDir=\\Windows\\AppMgr\\Vorlin2DConfig\n"},
        {"a link to the installer's folder", "Name=Evil\nInstallDir=\\Mgr\\Tool\n"},
    };
    for (const auto& c : cases) {
        // An empty manifest text stands for no file at all: the previous one is removed and none
        // is written in its place.
        fs::remove(package / "package.manifest");
        if (!c.manifest.empty())
            WriteManifest(c.manifest);
        const auto before = SnapshotOf(device.root());

        InstallReport report = InstallPackage(package);

        EXPECT_EQ(report.outcome, InstallOutcome::Failed) << c.what;
        EXPECT_FALSE(report.message.empty()) << c.what;
        EXPECT_EQ(SnapshotOf(device.root()), before) << c.what << ": " << report.message;
        // Snapshots do not enter links to folders, so a file written through \Out would not appear
        // in them. The folder behind the link is therefore checked directly.
        EXPECT_TRUE(fs::is_empty(outside)) << c.what;
    }
    fs::remove_all(outside);
}

TEST_F(InstallManifest, RefusesTheManifestsThatOnceEscapedTheirFolders) {
    // Every entry of the manifests folder becomes a case of its own, so a new fixture needs no
    // change here, but it must be one the installer refuses.
    for (const auto& fixture : fs::directory_iterator(kFixtures / "manifests")) {
        // All fixtures are copied to the same name, and copy_file fails on an existing target
        // unless told to overwrite it.
        fs::copy_file(fixture.path(), package / "package.manifest",
                      fs::copy_options::overwrite_existing);
        const auto before = SnapshotOf(device.root());

        InstallReport report = InstallPackage(package);

        EXPECT_EQ(report.outcome, InstallOutcome::Failed) << fixture.path().filename();
        EXPECT_EQ(SnapshotOf(device.root()), before) << fixture.path().filename();
    }
}

TEST_F(InstallManifest, SkipsAByteOrderMark) {
    // The first three bytes are the UTF-8 byte order mark. Taken as text they would become part of
    // the first key, and no Name would be found. The \r of each line end has to go as well, or the
    // folder would be called "Tool\r" and the paths read below would not exist.
    WriteManifest("\xEF\xBB\xBFName=Tool\r\nInstallDir=\\Program Files\\Tool\r\n");

    InstallReport report = InstallPackage(package);

    ASSERT_EQ(report.outcome, InstallOutcome::Done) << report.message;
    EXPECT_EQ(device.ReadFile(L"\\Program Files\\Tool\\tool"), "program");
    // The record of a package lies in a folder of its own name below \Windows\AppMgr, which is why
    // a name must be one plain step.
    EXPECT_TRUE(device.Exists(L"\\Windows\\AppMgr\\Tool\\package.manifest"));
    EXPECT_EQ(UninstallPackage(L"Tool").outcome, InstallOutcome::Done);
    EXPECT_FALSE(device.Exists(L"\\Program Files\\Tool"));
}

// A record that lands in the Windows folder, as "Name=.." once put it, must not make the
// removal delete what that folder's list names.
TEST_F(InstallManifest, UninstallRefusesANameThatIsNotOnePlainName) {
    // Plants records where climbing names would lead. From \Windows\AppMgr the name ".." reaches
    // \Windows and "..\.." reaches the root, and both places get a manifest and a list. An
    // uninstall that followed the name would find a complete record and delete the files it lists.
    device.WriteFile(L"\\Windows\\package.manifest", "Name=..\nInstallDir=\\Program Files\\Evil\n");
    device.WriteFile(L"\\Windows\\installed.list",
                     "\\Windows\\HTCHomeSettings.xml\n\\Windows\\hh_clock.png\n\\registry.reg\n");
    device.WriteFile(L"\\package.manifest", "Name=..\\..\nInstallDir=\\Program Files\\Evil\n");
    device.WriteFile(L"\\installed.list", "\\registry.reg\n");
    // "a\..\.." enters a, leaves it and climbs once more, which ends in \Windows like "..". The
    // empty name and "." both mean the installer's folder itself, and the last name contains a
    // tab.
    for (const wchar_t* name : {L"..", L"..\\..", L"../..", L".", L"", L"a\\..\\..", L"x\ty"}) {
        const auto before = SnapshotOf(device.root());

        InstallReport report = UninstallPackage(name);

        EXPECT_EQ(report.outcome, InstallOutcome::Failed) << fs::path(name);
        EXPECT_FALSE(report.message.empty()) << fs::path(name);
        EXPECT_EQ(SnapshotOf(device.root()), before) << fs::path(name);
    }
}

TEST_F(InstallManifest, UninstallOfAPackageNeverInstalledChangesNothing) {
    // SetUp makes no installer's folder, so the comparison also shows one created merely to look
    // for the record.
    const auto before = SnapshotOf(device.root());

    InstallReport report = UninstallPackage(L"Tool");

    EXPECT_EQ(report.outcome, InstallOutcome::Failed);
    EXPECT_EQ(SnapshotOf(device.root()), before);
}
