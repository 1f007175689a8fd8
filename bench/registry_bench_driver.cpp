// One registry workload of the programs, run as a process of its own so that the benchmark
// times it whole, start and first read of the registry included. Exits non-zero on failure.
//   registry_bench_driver game-start    the game's start: file type, sound switch, preferences
//   registry_bench_driver today-switch  the customizer's first edit and end of run: the Today
//                                       items saved, switched off and set back
#include "engine/today_items.h"
#include "game/rules/game_host.h"
#include "game/rules/kstall_doc.h"
#include "game/rules/preferences.h"
#include "game/rules/program.h"
#include "platform/files.h"
#include "platform/registry.h"

#include <cstring>

namespace {

// The game starts without windows here: nothing is shown or asked.
class SilentHost : public CGameHost {
public:
    void AppendLog(const std::wstring&) override {}
    void SetLog(const std::wstring&) override {}
    void MessageBox(const std::wstring&) override {}
    bool AskYesNo(const std::wstring&) override { return false; }
    std::optional<int> AskQuantity(const QuantityRequest&) override { return std::nullopt; }
    std::optional<std::wstring> EnterName(const std::wstring&, const std::wstring&) override {
        return std::nullopt;
    }
    void PlayGameSound(const std::wstring&) override {}
    void RunCopChase(CKStallDoc&, int) override {}
};

bool StartGame() {
    RegisterFileType(ce::GetModuleFileName());
    LoadPlaySound();
    CCrtRandom random(1);
    SilentHost host;
    CKStallDoc doc(random, host);
    return ce::RegKey::Open(ce::Hive::ClassesRoot, L".ksg").has_value();
}

bool SwitchTodayItems() {
    DisableTodayItemsOnce();
    RefreshTodayOnExit();
    auto item =
        ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today\\Items\\Item0");
    return item && item->QueryDword(L"Enabled") == 1u;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "game-start") == 0)
        return StartGame() ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "today-switch") == 0)
        return SwitchTodayItems() ? 0 : 1;
    return 2;
}
