// Applying a theme and backing the installed one up, as whole processes (theme_bench_driver),
// beside the ordinary tools doing the same work on the same files: unzip -o and 7zz x for an
// apply, zip -6 and 7zz a -tzip -mx=5 -mmt=on for a backup, cp for both. The runs of one
// table row take turns, so that all meet the same state of the caches; each figure is the
// median of the rounds with the fastest and slowest, and the peak memory of the process.
// Also: the backup against one made on a single core, names in other letter case, and the
// window of the renames in which a kill could mix two looks. Prints figures only.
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

// Half the images random bytes that deflate cannot shrink, half text that it shrinks as it
// shrinks real text.
std::string ImageBytes(int seed, std::size_t size) {
    static const char* const kWords[] = {"theme", "widget", "home",   "screen",  "image",
                                         "clock", "music",  "photo",  "weather", "launcher",
                                         "left",  "top",    "value",  "name",    "<Image",
                                         "/>",    "\r\n",   "hidden", "enabled", "tab"};
    std::string bytes;
    bytes.reserve(size + 16);
    std::uint32_t state = 2463534242u + std::uint32_t(seed);
    while (bytes.size() < size) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        if (seed % 2 == 0) {
            bytes += char(state);
            bytes += char(state >> 8);
            bytes += char(state >> 16);
            bytes += char(state >> 24);
        } else {
            bytes += kWords[state % std::size(kWords)];
            bytes += (state >> 8) % 4 == 0 ? std::to_string(state >> 20) + " " : " ";
        }
    }
    bytes.resize(size);
    return bytes;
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

std::vector<Tool> ApplyTools(const std::string& driver) {
    return {{"ours", {driver, "apply", "\\theme.zip"}, {}},
            {"unzip", {"unzip", "-o", "-q", "theme.zip", "-d", "Windows"}, {}},
            {"7zz", {"7zz", "x", "-y", "-bd", "-bso0", "-oWindows", "theme.zip"}, {}},
            {"cp", {"cp", "-r", "Theme/.", "Windows/"}, {}}};
}

std::vector<Tool> BackupTools(const std::string& driver) {
    return {{"ours", {driver, "backup"}, {}},
            {"zip", {"zip", "-q", "-6", "-r", "zip-backup.zip", "Windows"}, {"zip-backup.zip"}},
            {"7zz",
             {"7zz", "a", "-tzip", "-mx=5", "-mmt=on", "-bd", "-bso0", "7zz-backup.zip", "Windows"},
             {"7zz-backup.zip"}},
            {"cp", {"cp", "-r", "Windows", "Copy"}, {"Copy"}}};
}

bool MeasureWorkload(const std::string& driver, const Workload& workload) {
    auto root = MakeDevice(workload.files, workload.bytes, false);
    if (!root)
        return false;
    const auto apply = Alternate(*root, ApplyTools(driver), workload.rounds);
    const auto backup = Alternate(*root, BackupTools(driver), workload.rounds);
    // The same files backed up on one core, after the rounds above have read them all once.
    const std::string allCores = ReadHostFile(*root / kBackup);
    const bool oneCore = RunIn(*root, {"taskset", "-c", "0", driver, "backup"}).has_value();
    const bool identical = oneCore && ReadHostFile(*root / kBackup) == allCores;
    if (apply)
        PrintRow("apply", workload, ApplyTools(driver), *apply);
    if (backup)
        PrintRow("backup", workload, BackupTools(driver), *backup);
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
                "%-6s %6s   commit of 5,000 staged images (its renames are the only window in "
                "which a kill mixes two looks): %.1f ms (%.1f-%.1f)\n",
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

} // namespace

int main(int argc, char** argv) {
    const std::string driver =
        fs::absolute(fs::path(argv[0]).parent_path() / "theme_bench_driver").string();
    std::printf("Devices in %s; seconds as median (min-max) of the rounds, peak memory of the "
                "process; targets: apply <= 0.6x unzip, <= 0.8x 7zz; backup <= 0.3x zip, "
                "<= 1.0x 7zz; peak <= 64 MiB.\n",
                fs::temp_directory_path().c_str());
    bool measured = true;
    for (const Workload& workload : kWorkloads) {
        if (argc > 1 && std::atoi(argv[1]) != workload.files)
            continue;
        measured = MeasureWorkload(driver, workload) && measured;
    }
    if (argc == 1)
        measured = MeasureLetterCase(driver) && measured;
    return measured ? 0 : 1;
}
