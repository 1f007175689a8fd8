// The package manifest through install and uninstall: a package of a few files and a setup
// module that lets everything go on, with the input as its manifest. Whatever the manifest
// says, nothing outside the device changes, the package stays as it was, the files the device
// held before stay, and a package installed and removed again leaves the device as it found it.
#include "platform/ceinstall/installer.h"
#include "platform/ceinstall/package.h"
#include "tests/fuzz/fuzz_support.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The device's own files, which no package may take.
const std::pair<const wchar_t*, const char*> kDeviceFiles[] = {
    {L"\\registry.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"Kept\"=dword:00000001\n\n"},
    {L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>\n"},
    {L"\\Windows\\hh_clock.png", "picture"},
    {L"\\My Documents\\note.txt", "a note"},
};

struct Setup {
    FuzzDevice device;
    fs::path package = device.outside() / "package";

    Setup() {
        fs::create_directories(package / "Docs");
        fs::create_directories(package / "sub");
        std::ofstream(package / "readme.txt") << "read me";
        std::ofstream(package / "Docs" / "guide.txt") << "a guide";
        std::ofstream(package / "sub" / "b.txt") << "b";
        fs::copy_file(SETUP_STUB_MODULE, package / "stub.so");
    }
};

Setup& Fixture() {
    static Setup setup;
    return setup;
}

void FillDevice(const FuzzDevice& device) {
    device.Clear();
    for (const auto& [path, bytes] : kDeviceFiles)
        device.WriteFile(path, bytes);
    // The installer's record folder is left behind empty by a removal, as on the device.
    fs::create_directories(device.Host(L"\\Windows\\AppMgr"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& setup = Fixture();
    std::ofstream(setup.package / kManifestFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    setup.device.KeepOutside();
    FillDevice(setup.device);
    const FolderSnapshot before = SnapshotOf(setup.device.root());

    const InstallReport installed = InstallPackage(setup.package);
    std::string problem;
    const std::optional<PackageManifest> manifest = ReadManifest(setup.package, problem);
    Require(installed.outcome != InstallOutcome::Done || manifest,
            "only a manifest that reads installs");
    if (manifest) {
        const InstallReport removed = UninstallPackage(manifest->name);
        if (installed.outcome == InstallOutcome::Done)
            Require(removed.outcome == InstallOutcome::Done &&
                        SnapshotOf(setup.device.root()) == before,
                    "an installed package is removed whole");
    }

    setup.device.RequireNothingOutside();
    for (const auto& [path, bytes] : kDeviceFiles)
        Require(setup.device.ReadFile(path) == bytes, "the device's own files stay as they were");
    return 0;
}
