// One theme operation as a whole process, for theme_bench: on the device named by
// CE_DEVICE_ROOT with the customizer installed in \Program Files\V2DC, without progress.
//   theme_bench_driver apply ARCHIVE   applies the archive (a device path)
//   theme_bench_driver backup          makes the theme backup
//   theme_bench_driver commit N        stages N copies of \Windows\hh_image*.png over
//                                      themselves, flushes them, and prints the seconds that
//                                      the batch's commit takes: its record, the renames, the
//                                      folder's flush and the removal of the files replaced
// Exits 0 when the operation did its work.
#include "engine/apply_theme.h"
#include "engine/engine_files.h"
#include "engine/theme_files.h"
#include "platform/files.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int CommitSeconds(int count) {
    // Recorded as an apply records its commit, so the record's durable write is timed too.
    ce::StagedFiles batch(L"\\Program Files\\V2DC\\ApplyTheme.commit");
    const std::string bytes(50 * 1024, 'x');
    for (int i = 0; i < count; ++i) {
        wchar_t name[64];
        std::swprintf(name, 64, L"\\Windows\\hh_image%05d.png", i);
        if (!batch.Stage(name, bytes))
            return 1;
    }
    // With every temporary already on storage, the commit's own flush has nothing left to do.
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    if (!batch.Commit())
        return 1;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", elapsed.count());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SetShowProgressDialog(false);
    SetInstallDirectory(L"\\Program Files\\V2DC");
    const std::string operation = argc > 1 ? argv[1] : "";
    if (operation == "apply" && argc == 3) {
        const std::wstring archive(argv[2], argv[2] + std::strlen(argv[2]));
        return FileExists(archive) && ApplyTheme(archive, L"Bench") == 0 ? 0 : 1;
    }
    if (operation == "backup") {
        BackupTheme(true);
        return FileExists(GetPathToThemeBackupFile()) ? 0 : 1;
    }
    if (operation == "commit" && argc == 3)
        return CommitSeconds(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: %s apply ARCHIVE | backup | commit N\n", argv[0]);
    return 2;
}
