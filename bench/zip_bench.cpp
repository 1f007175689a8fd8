// Times the ZIP kit against the zip and unzip commands on 1,000 files of 50 KiB in a
// temporary device root, and prints the best of a few runs of each with the ratio kit/tool.
#include "platform/zip/archive_kit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 1000;
// Also the count that KitExtract expects to find in the archive is kFiles, so that the create and
// extract runs handle the same files of this size.
constexpr std::size_t kFileSize = 50 * 1024;
constexpr int kRuns = 5;

// Words and numbers drawn from a seeded generator: deflate shrinks it about as much as it
// shrinks real text, without any long repeats to make it easy.
std::string TextOf(std::size_t size, std::uint32_t seed) {
    // With 32 entries the word comes from the draw's lowest five bits, and the choice of a number
    // starts at the bits above them.
    static const char* const kWords[] = {
        "theme",     "widget",   "home",  "screen",   "image",   "launcher",   "weather",
        "clock",     "music",    "photo", "people",   "message", "email",      "setting",
        "internet",  "location", "tab",   "position", "left",    "top",        "right",
        "bottom",    "value",    "name",  "enabled",  "hidden",  "background", "foreground",
        "<Property", "/>",       "\r\n",  "0x"};
    std::string text;
    // The last word may start at size - 1 and add 14 characters at most (ten letters, three
    // digits, a space), so the text never outgrows this.
    text.reserve(size + 16);
    while (text.size() < size) {
        // Unsigned arithmetic wraps, so a seed gives the same text on each run.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped.
        const std::uint32_t draw = seed >> 8;
        text += kWords[draw % std::size(kWords)];
        // About one word in three has a number from 0 to 999 joined to it, as in "clock417 ".
        text += (draw >> 5) % 3 == 0 ? std::to_string((draw >> 7) % 1000) + " " : " ";
    }
    // Cuts off what the last word added past the size.
    text.resize(size);
    return text;
}

std::wstring FileName(int i) {
    wchar_t name[32];
    std::swprintf(name, std::size(name), L"file_%04d.txt", i);
    return name;
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of kRuns, each after its own preparation.
double BestOf(const std::function<void()>& prepare, const std::function<void()>& work) {
    // Higher than a run can plausibly take, so the first run replaces it. The minimum is the run
    // least disturbed by other work.
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        best = std::min(best, SecondsOf(work));
    }
    return best;
}

// A run that failed part of its work timed nothing worth comparing: no figures then.
bool g_failed = false;

// Prints the first failure only, since later ones often follow from it, and lets the run go on;
// main checks the flag before it prints figures.
void Require(bool ok, const char* what) {
    if (!ok && !g_failed)
        std::fprintf(stderr, "failed: %s\n", what);
    g_failed = g_failed || !ok;
}

// Waits for the command to end, so its time includes the start of a shell and of the tool.
void Shell(const std::string& command) {
    Require(std::system(command.c_str()) == 0, command.c_str());
}

void KitCreate() {
    ce::ArchiveHandle writer = ce::CreateArchive(L"\\kit.zip");
    Require(writer, "kit create");
    for (int i = 0; i < kFiles; ++i)
        Require(ce::AddFileToArchive(writer, L"Src/" + FileName(i), L"\\Src\\" + FileName(i)) ==
                    ce::ARCHIVE_OK,
                "kit add");
    Require(ce::CloseArchiveWriter(writer) == ce::ARCHIVE_OK, "kit close");
}

void KitExtract(const std::wstring& archive) {
    ce::ArchiveHandle reader = ce::OpenArchiveForReading(archive);
    ce::ArchiveItem item;
    // Index -1 asks for the archive's item count, which comes back in item.index.
    ce::GetArchiveItem(reader, -1, item);
    Require(item.index == kFiles, "kit open");
    // The count is copied first, because the loop reads each entry into the same item.
    for (int i = 0, count = item.index; i < count; ++i) {
        ce::GetArchiveItem(reader, i, item);
        Require(ce::ExtractArchiveItem(reader, i, L"\\KitOut\\" + item.name) == ce::ARCHIVE_OK,
                "kit extract");
    }
    ce::CloseArchiveReader(reader);
}

// Takes seconds and prints milliseconds. A ratio below 1 means the kit was faster: 0.05 s against
// 0.1 s prints 0.50.
void Report(const char* what, double kit, double tool, const char* toolName) {
    std::printf("%-10s kit %7.1f ms   %-6s %7.1f ms   kit/tool %.2f\n", what, kit * 1000, toolName,
                tool * 1000, kit / tool);
}

} // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "zip-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path root = pattern;
    // Set before the first kit call, so that \kit.zip and \Src mean files under this root.
    setenv("CE_DEVICE_ROOT", root.c_str(), 1);
    fs::create_directories(root / "Src");
    // Seeds start at 1 and differ by file, so no two files are given the same seed.
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(root / "Src" / FileName(i), std::ios::binary) << TextOf(kFileSize, i + 1);
    const std::string cdRoot = "cd '" + root.string() + "' && ";

    // The old archive is removed outside the timed part. For zip this matters: it would update an
    // existing archive instead of making a new one.
    const double kitCreate = BestOf([&] { fs::remove(root / "kit.zip"); }, KitCreate);
    const double zipCreate = BestOf([&] { fs::remove(root / "tool.zip"); },
                                    [&] { Shell(cdRoot + "zip -q -6 tool.zip Src/*"); });

    // Both sides unpack tool.zip, so they read the same input. The zip runs above must come first,
    // as they make it.
    const double kitExtract =
        BestOf([&] { fs::remove_all(root / "KitOut"); }, [] { KitExtract(L"\\tool.zip"); });
    const double unzipExtract = BestOf([&] { fs::remove_all(root / "ToolOut"); },
                                       [&] { Shell(cdRoot + "unzip -o -q tool.zip -d ToolOut"); });
    // Leaves before the report, whose file_size calls throw when an archive is absent.
    if (g_failed) {
        fs::remove_all(root);
        return 1;
    }

    std::printf("%d files of %zu KiB; archives: kit %ju bytes, zip %ju bytes\n", kFiles,
                kFileSize / 1024, std::uintmax_t(fs::file_size(root / "kit.zip")),
                std::uintmax_t(fs::file_size(root / "tool.zip")));
    Report("create", kitCreate, zipCreate, "zip");
    Report("extract", kitExtract, unzipExtract, "unzip");
    fs::remove_all(root);
}
