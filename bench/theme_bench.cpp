// Applying and backing up a theme on generated devices of N installed images, beside the
// ordinary unzip and zip tools doing the same work on the same files. Prints figures only.
#include "engine/apply_theme.h"
#include "engine/engine_files.h"
#include "engine/settings_file.h"
#include "engine/theme_files.h"
#include "platform/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int REPEATS = 3;
constexpr size_t IMAGE_BYTES = 50 * 1024;
// The kit deflates at zlib's default level, which is zip's default as well.
constexpr int DEFLATE_LEVEL = 6;
const std::wstring INSTALL_FOLDER = L"\\Program Files\\V2DC";

std::string ImageName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "hh_image%05d.png", i);
    return name;
}

// Rows of a picture: smooth runs with some noise, so that deflate halves it as it would a
// real bitmap rather than storing it or squeezing it to nothing.
std::string ImageBytes(int seed) {
    std::string bytes(IMAGE_BYTES, '\0');
    std::uint32_t state = 2463534242u + seed;
    for (size_t i = 0; i < bytes.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<char>((i / 64 + seed) % 251 + (state % 8 == 0 ? state % 40 : 0));
    }
    return bytes;
}

void WriteHostFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string SettingsNaming(int count) {
    std::string xml = "<?xml version=\"1.0\" ?>\n<HTCHome><WidgetProperty>";
    for (const wchar_t* widget : WidgetNames) {
        std::string name = ce::ToAnsiText(widget);
        xml += "<" + name + "><P name=\"ID_POS\" value=\"10,10\"/></" + name + ">";
    }
    xml += "</WidgetProperty><ImageList path=\"\\Windows\">";
    for (int i = 0; i < count; ++i)
        xml += "<Image name=\"" + ImageName(i) + "\"/>";
    return xml + "</ImageList></HTCHome>\n";
}

// A device root of count installed images named in its settings file, and a theme archive
// of all of them made with the zip tool; nothing when it cannot be made.
std::optional<fs::path> MakeDevice(int count) {
    std::string pattern = (fs::temp_directory_path() / "theme-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    fs::path root = pattern;
    setenv("CE_DEVICE_ROOT", root.c_str(), 1);
    for (int i = 0; i < count; ++i)
        WriteHostFile(root / "Windows" / ImageName(i), ImageBytes(i));
    WriteHostFile(root / "Windows/HTCHomeSettings.xml", SettingsNaming(count));
    WriteHostFile(root / "Program Files/V2DC/HTCHomeSettings-BACKUP.xml", SettingsNaming(0));
    std::string zip = "cd '" + root.string() +
                      "' && ls Windows | grep hh_ | sed 's|^|Windows/|' |"
                      " zip -q -" +
                      std::to_string(DEFLATE_LEVEL) + " -@ theme.zip";
    if (std::system(zip.c_str()) != 0) {
        fs::remove_all(root);
        return std::nullopt;
    }
    return root;
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of REPEATS runs of each, taken in turns so that both meet the same state of the
// file system's caches and write-back.
std::pair<double, double> BestInTurns(const std::function<void()>& ours,
                                      const std::function<void()>& tool) {
    double bestOurs = 1e30, bestTool = 1e30;
    for (int i = 0; i < REPEATS; ++i) {
        bestOurs = std::min(bestOurs, Seconds(ours));
        bestTool = std::min(bestTool, Seconds(tool));
    }
    return {bestOurs, bestTool};
}

// A run that failed part of its work timed nothing worth comparing: its row says so instead
// of giving figures.
bool g_failed = false;

void Require(bool ok, const std::string& what) {
    if (!ok && !g_failed)
        std::fprintf(stderr, "failed: %s\n", what.c_str());
    g_failed = g_failed || !ok;
}

void Shell(const std::string& command) {
    Require(std::system(command.c_str()) == 0, command);
}

bool Measure(int count) {
    std::optional<fs::path> made = MakeDevice(count);
    if (!made) {
        std::printf("%6d  no device could be made\n", count);
        return false;
    }
    const fs::path& root = *made;
    std::string inRoot = "cd '" + root.string() + "' && ";
    g_failed = false;

    auto [apply, unzip] = BestInTurns([] { ApplyTheme(L"\\theme.zip", L"Bench"); },
                                      [&] { Shell(inRoot + "unzip -o -q theme.zip"); });
    auto [backup, zip] =
        BestInTurns([] { BackupTheme(true); },
                    [&] {
                        Shell(inRoot +
                              "rm -f backup.zip && (echo Windows/HTCHomeSettings.xml; ls Windows | "
                              "grep hh_ | sed 's|^|Windows/|') | zip -q -" +
                              std::to_string(DEFLATE_LEVEL) + " -@ backup.zip");
                    });
    Require(fs::exists(root / "Program Files/V2DC/Themes/DefaultThemeBACKUP.v2dct"), "BackupTheme");
    if (g_failed) {
        std::printf("%6d  failed\n", count);
        fs::remove_all(root);
        return false;
    }

    std::printf("%6d  %9.3f %9.3f %6.2f   %9.3f %9.3f %6.2f   %7.1f %7.1f\n", count, apply, unzip,
                apply / unzip, backup, zip, backup / zip, apply / count * 1e6,
                backup / count * 1e6);
    std::fflush(stdout);
    fs::remove_all(root);
    return true;
}

} // namespace

int main() {
    StartEngine(INSTALL_FOLDER, false);
    // On a disk, write-back of the files the runs before wrote falls into the runs after it;
    // TMPDIR=/dev/shm compares the work itself.
    std::printf("Devices in %s; best of %d runs, in seconds; images of %zu KiB, deflate level "
                "%d.\n",
                fs::temp_directory_path().c_str(), REPEATS, IMAGE_BYTES / 1024, DEFLATE_LEVEL);
    std::printf("%6s  %9s %9s %6s   %9s %9s %6s   %7s %7s\n", "N", "apply", "unzip", "ratio",
                "backup", "zip", "ratio", "us/file", "us/file");
    std::printf("%6s  %9s %9s %6s   %9s %9s %6s   %7s %7s\n", "", "", "", "", "", "", "", "apply",
                "backup");
    bool measured = true;
    for (int count : {100, 1000, 5000})
        measured = Measure(count) && measured;
    return measured ? 0 : 1;
}
