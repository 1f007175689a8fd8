// The Themes page's fill, run as a process of its own so that the benchmark times it whole:
// the theme list read, the Themes folder's archives registered, the shown names gathered.
//   themes_fill_bench_driver N   exits 0 when the fill shows N themes
#include "engine/engine_files.h"
#include "engine/theme_list.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 || !SetShowProgressDialog(false) ||
        !SetInstallDirectory(L"\\Program Files\\V2DC"))
        return 2;
    std::vector<std::wstring> names;
    GetThemeNames(&names);
    return names.size() == std::stoul(argv[1]) ? 0 : 1;
}
