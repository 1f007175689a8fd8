// Applying a theme and backing the installed one up, as whole processes (theme_bench_driver),
// beside the least that work needs (inflate_limit, deflate_limit) and the ordinary tools doing
// the same work on the same files: unzip -o and 7zz x for an apply, zip -6 and
// 7zz a -tzip -mx=5 -mmt=on for a backup, cp for both. The runs of one table row take turns,
// so that all meet the same state of the caches; each figure is the median of the rounds with
// the fastest and slowest, and the peak memory of the process. Also: the backup against one
// made on a single core, names in other letter case, the window of the renames in which a
// kill could mix two looks, and the peak memory at 40,000 images. Prints figures only.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Workload {
    int files;
    std::size_t bytes;
    int rounds;
};

const Workload kWorkloads[] = {
    {100, 50 << 10, 5},   {1000, 50 << 10, 5}, {5000, 50 << 10, 5},
    {20000, 50 << 10, 3}, {50, 5 << 20, 5},
};
constexpr int kCaseImages = 3000;
constexpr int kCaseRounds = 5;
const fs::path kInstallFolder = "Program Files/V2DC";

std::string ImageName(int i, bool upper = false) {
    char name[32];
    std::snprintf(name, sizeof name, upper ? "HH_IMAGE%05d.PNG" : "hh_image%05d.png", i);
    return name;
}

std::uint32_t NextDraw(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void PutLittleEndian(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes += char(value >> (8 * i));
}

// A PNG's signature over bytes that deflate cannot shrink, as it cannot shrink a real PNG's
// already compressed image data.
std::string PngLikeBytes(std::uint32_t state, std::size_t size) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes.reserve(size + 4);
    while (bytes.size() < size)
        PutLittleEndian(bytes, NextDraw(state), 4);
    bytes.resize(size);
    return bytes;
}

// An uncompressed 24-bit bitmap of 256 pixels a row: soft gradients and tiles with a little
// noise in the low bits, which deflate shrinks about as it shrinks a theme's drawn pictures.
std::string BmpBytes(std::uint32_t state, std::size_t size) {
    constexpr std::uint32_t kWidth = 256, kHeader = 54;
    const std::uint32_t rows =
        std::uint32_t((std::max<std::size_t>(size, kHeader) - kHeader) / (kWidth * 3));
    std::string bytes = "BM";
    PutLittleEndian(bytes, std::uint32_t(size), 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, kHeader, 4);
    PutLittleEndian(bytes, 40, 4);
    PutLittleEndian(bytes, kWidth, 4);
    PutLittleEndian(bytes, rows, 4);
    PutLittleEndian(bytes, 1 | 24 << 16, 4); // one plane, 24 bits a pixel
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, rows * kWidth * 3, 4);
    bytes.append(16, '\0');
    bytes.reserve(size);
    const std::uint32_t hue = NextDraw(state);
    for (std::uint32_t y = 0; bytes.size() < size; ++y)
        for (std::uint32_t x = 0; x < kWidth && bytes.size() < size; ++x) {
            const std::uint32_t noise = NextDraw(state);
            const std::uint32_t tile = ((x / 32 + y / 32) % 2) * 64;
            bytes += char((x + hue) / 2 + (noise & 3));
            bytes += char(y * 2 + tile + (noise >> 8 & 1));
            bytes += char((hue >> 8) + tile);
        }
    bytes.resize(size);
    return bytes;
}

// Half the images PNG-like, half bitmaps.
std::string ImageBytes(int seed, std::size_t size) {
    const std::uint32_t state = 2463534242u + std::uint32_t(seed);
    return seed % 2 == 0 ? PngLikeBytes(state, size) : BmpBytes(state, size);
}

void WriteHostFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string SettingsNaming(int count, bool upper) {
    std::string xml = "<?xml version=\"1.0\" ?>\n<HTCHome><ImageList path=\"\\Windows\">";
    for (int i = 0; i < count; ++i)
        xml += "<Image name=\"" + ImageName(i, upper) + "\"/>";
    return xml + "</ImageList></HTCHome>\n";
}

struct Run {
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs a program in folder, the device root, as a whole process; nothing when it fails.
std::optional<Run> RunIn(const fs::path& folder, const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("CE_DEVICE_ROOT", folder.c_str(), 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", command[0].c_str());
        return std::nullopt;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return Run{elapsed.count(), usage.ru_maxrss};
}

struct Tool {
    std::string label;
    std::vector<std::string> command;
    std::vector<fs::path> removedFirst; // outputs of the previous round, removed untimed
};

struct Figures {
    std::vector<double> seconds;
    long peakKilobytes = 0;
    double Median() const {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double Min() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double Max() const { return *std::max_element(seconds.begin(), seconds.end()); }
};

// The tools in turns, round after round; nothing when a run failed.
std::optional<std::vector<Figures>> Alternate(const fs::path& root, const std::vector<Tool>& tools,
                                              int rounds) {
    std::vector<Figures> figures(tools.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t t = 0; t < tools.size(); ++t) {
            for (const fs::path& output : tools[t].removedFirst)
                fs::remove_all(root / output);
            // Nothing the run before wrote is left to flush: on disk, the first run to flush
            // after cp would otherwise wait for cp's writes as well as its own.
            ::sync();
            auto run = RunIn(root, tools[t].command);
            if (!run)
                return std::nullopt;
            figures[t].seconds.push_back(run->seconds);
            figures[t].peakKilobytes = std::max(figures[t].peakKilobytes, run->peakKilobytes);
        }
    return figures;
}

// A device of count installed images named in its settings file, the theme that replaces
// them as a folder and as an archive made by zip -6, and the customizer installed.
std::optional<fs::path> MakeDevice(int count, std::size_t bytes, bool upperCaseSettings) {
    std::string pattern = (fs::temp_directory_path() / "theme-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    const fs::path root = pattern;
    for (int i = 0; i < count; ++i) {
        WriteHostFile(root / "Windows" / ImageName(i), ImageBytes(i, bytes));
        WriteHostFile(root / "Theme" / ImageName(i), ImageBytes(i + 1, bytes));
    }
    WriteHostFile(root / "Windows/HTCHomeSettings.xml", SettingsNaming(count, upperCaseSettings));
    WriteHostFile(root / kInstallFolder / "HTCHomeSettings-BACKUP.xml", SettingsNaming(0, false));
    if (!RunIn(root / "Theme", {"zip", "-q", "-6", "-r", "../theme.zip", "."}))
        return std::nullopt;
    return root;
}

void PrintRow(const char* what, const Workload& workload, const std::vector<Tool>& tools,
              const std::vector<Figures>& figures) {
    std::printf("%-6s %6d x %4zu KiB", what, workload.files, workload.bytes >> 10);
    for (std::size_t t = 0; t < tools.size(); ++t)
        std::printf("  %s %.3f (%.3f-%.3f) %.0f MiB", tools[t].label.c_str(), figures[t].Median(),
                    figures[t].Min(), figures[t].Max(), figures[t].peakKilobytes / 1024.0);
    std::printf("\n%-6s %6s   ratios:", "", "");
    for (std::size_t t = 1; t < tools.size(); ++t)
        std::printf("  ours/%s %.2f", tools[t].label.c_str(),
                    figures[0].Median() / figures[t].Median());
    std::printf("  ours per file %.0f us\n", figures[0].Median() / workload.files * 1e6);
    std::fflush(stdout);
}

std::string ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const fs::path kBackup = kInstallFolder / "Themes/DefaultThemeBACKUP.v2dct";

// The programs timed beside the peers: ours, today's build of ours when given, and the least
// that the work needs.
struct Programs {
    std::string driver;
    std::string baseline; // empty: none
    std::string inflateLimit;
    std::string deflateLimit;
};

std::vector<Tool> ApplyTools(const Programs& programs) {
    std::vector<Tool> tools = {{"ours", {programs.driver, "apply", "\\theme.zip"}, {}}};
    if (!programs.baseline.empty())
        tools.push_back({"today", {programs.baseline, "apply", "\\theme.zip"}, {}});
    tools.insert(tools.end(),
                 {{"limit", {programs.inflateLimit, "theme.zip", "Windows"}, {}},
                  {"unzip", {"unzip", "-o", "-q", "theme.zip", "-d", "Windows"}, {}},
                  {"7zz", {"7zz", "x", "-y", "-bd", "-bso0", "-oWindows", "theme.zip"}, {}},
                  {"cp", {"cp", "-r", "Theme/.", "Windows/"}, {}}});
    return tools;
}

std::vector<Tool> BackupTools(const Programs& programs) {
    std::vector<Tool> tools = {{"ours", {programs.driver, "backup"}, {}}};
    if (!programs.baseline.empty())
        tools.push_back({"today", {programs.baseline, "backup"}, {}});
    tools.insert(
        tools.end(),
        {{"limit", {programs.deflateLimit, "Windows", "limit-backup.zip"}, {"limit-backup.zip"}},
         {"zip", {"zip", "-q", "-6", "-r", "zip-backup.zip", "Windows"}, {"zip-backup.zip"}},
         {"7zz",
          {"7zz", "a", "-tzip", "-mx=5", "-mmt=on", "-bd", "-bso0", "7zz-backup.zip", "Windows"},
          {"7zz-backup.zip"}},
         {"cp", {"cp", "-r", "Windows", "Copy"}, {"Copy"}}});
    return tools;
}

bool MeasureWorkload(const Programs& programs, const Workload& workload) {
    auto root = MakeDevice(workload.files, workload.bytes, false);
    if (!root)
        return false;
    const std::string& driver = programs.driver;
    const auto apply = Alternate(*root, ApplyTools(programs), workload.rounds);
    const auto backup = Alternate(*root, BackupTools(programs), workload.rounds);
    // The same files backed up on all cores and on one, after the rounds above have read them.
    const bool allCoresRan = RunIn(*root, {driver, "backup"}).has_value();
    const std::string allCores = ReadHostFile(*root / kBackup);
    const bool oneCore = RunIn(*root, {"taskset", "-c", "0", driver, "backup"}).has_value();
    const bool identical = allCoresRan && oneCore && ReadHostFile(*root / kBackup) == allCores;
    if (apply)
        PrintRow("apply", workload, ApplyTools(programs), *apply);
    if (backup)
        PrintRow("backup", workload, BackupTools(programs), *backup);
    std::printf("%-6s %6s   backup on one core: %s\n", "", "",
                identical ? "byte for byte the same archive" : "DIFFERENT");
    if (workload.files == 5000 && workload.bytes == 50 << 10) {
        std::vector<double> commits;
        for (int round = 0; round < workload.rounds; ++round) {
            std::FILE* out = popen(("cd '" + root->string() + "' && CE_DEVICE_ROOT='" +
                                    root->string() + "' '" + driver + "' commit 5000")
                                       .c_str(),
                                   "r");
            double seconds = 0;
            if (out && std::fscanf(out, "%lf", &seconds) == 1)
                commits.push_back(seconds);
            if (out)
                pclose(out);
        }
        if (!commits.empty()) {
            std::sort(commits.begin(), commits.end());
            std::printf(
                "%-6s %6s   commit of 5,000 staged images (record, renames, flush and "
                "removals): %.1f ms (%.1f-%.1f)\n",
                "", "", commits[commits.size() / 2] * 1e3, commits.front() * 1e3,
                commits.back() * 1e3);
        }
    }
    fs::remove_all(*root);
    return apply && backup && identical;
}

// Every image named in other letter case than its file, against the same names matching.
bool MeasureLetterCase(const std::string& driver) {
    std::optional<Figures> figures[2][2]; // [upper][apply, backup]
    for (bool upper : {false, true}) {
        auto root = MakeDevice(kCaseImages, 50 << 10, upper);
        if (!root)
            return false;
        std::vector<Tool> tools = {{"apply", {driver, "apply", "\\theme.zip"}, {}},
                                   {"backup", {driver, "backup"}, {}}};
        auto measured = Alternate(*root, tools, kCaseRounds);
        fs::remove_all(*root);
        if (!measured)
            return false;
        figures[upper][0] = (*measured)[0];
        figures[upper][1] = (*measured)[1];
    }
    const char* names[] = {"apply", "backup"};
    for (int op = 0; op < 2; ++op)
        std::printf("%-6s %6d images, names in other case: %.3f s, in matching case %.3f s: "
                    "%.2fx\n",
                    names[op], kCaseImages, figures[1][op]->Median(), figures[0][op]->Median(),
                    figures[1][op]->Median() / figures[0][op]->Median());
    return true;
}

// The peak memory of one apply and one backup of 40,000 images, small and large.
bool MeasurePeaks(const Programs& programs) {
    for (std::size_t bytes : {std::size_t(2) << 10, std::size_t(50) << 10}) {
        const Workload workload{40000, bytes, 1};
        auto root = MakeDevice(workload.files, workload.bytes, false);
        if (!root)
            return false;
        const std::vector<Tool> applyTools = ApplyTools(programs);
        const std::vector<Tool> backupTools = BackupTools(programs);
        const std::size_t ours = programs.baseline.empty() ? 1 : 2;
        const std::vector<Tool> tools[] = {{applyTools.begin(), applyTools.begin() + ours},
                                           {backupTools.begin(), backupTools.begin() + ours}};
        for (const std::vector<Tool>& operation : tools) {
            const auto figures = Alternate(*root, operation, workload.rounds);
            if (!figures)
                return false;
            for (std::size_t t = 0; t < operation.size(); ++t)
                std::printf("%-6s %6d x %4zu KiB  %s %.3f s, peak %.1f MiB\n",
                            operation[t].command[1].c_str(), workload.files, bytes >> 10,
                            operation[t].label.c_str(), (*figures)[t].Median(),
                            (*figures)[t].peakKilobytes / 1024.0);
        }
        std::fflush(stdout);
        fs::remove_all(*root);
    }
    return true;
}

} // namespace

// theme_bench [N | memory] [--baseline DRIVER]: every workload, the one of N images, or the
// peak memory at 40,000 images; DRIVER is another build's theme_bench_driver, timed in turns
// with ours.
int main(int argc, char** argv) {
    const fs::path folder = fs::absolute(fs::path(argv[0]).parent_path());
    Programs programs{(folder / "theme_bench_driver").string(), "",
                      (folder / "inflate_limit").string(), (folder / "deflate_limit").string()};
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--baseline" && i + 1 < argc)
            programs.baseline = fs::absolute(argv[++i]).string();
        else
            only = argv[i];
    }
    std::printf("Devices in %s; seconds as median (min-max) of the rounds, peak memory of the "
                "process; targets in memory at 1,000 images and more: apply <= 1.5x limit, "
                "backup <= 1.2x limit; backup < 7zz; peak <= 64 MiB.\n",
                fs::temp_directory_path().c_str());
    if (only == "memory")
        return MeasurePeaks(programs) ? 0 : 1;
    bool measured = true;
    for (const Workload& workload : kWorkloads) {
        if (!only.empty() && std::atoi(only.c_str()) != workload.files)
            continue;
        measured = MeasureWorkload(programs, workload) && measured;
    }
    if (only.empty())
        measured = MeasureLetterCase(programs.driver) && measured;
    return measured ? 0 : 1;
}
