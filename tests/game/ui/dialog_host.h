#pragma once
// The game's dialogs under test: a host that answers the rules with the real dialogs and
// message boxes, so that a test drives every window a player would see.
#include "game/ui/game_resources.h"
#include "tests/game/game_fakes.h"
#include "tests/support/dialog_script.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>
#include <vector>

class DialogHost : public CGameHost {
public:
    void AppendLog(const std::wstring& text) override { log += text; }
    void SetLog(const std::wstring& text) override { log = text; }
    void MessageBox(const std::wstring& text) override;
    bool AskYesNo(const std::wstring& text) override;
    std::optional<int> AskQuantity(const QuantityRequest& request) override;
    std::optional<std::wstring> EnterName(const std::wstring& name,
                                          const std::wstring& rank) override;
    void PlayGameSound(const std::wstring& path) override { sounds.push_back(path); }
    void RunCopChase(CKStallDoc& doc, int nCops) override;

    std::wstring log;
    std::vector<std::wstring> sounds;
};

struct GuiGame : GameWith<DialogHost> {
    GuiGame() { LoadGameLayouts(); }

    DialogScript script;
};

template <class Control> Control* Find(wxWindow& dialog, const char* id) {
    auto* control = dynamic_cast<Control*>(dialog.FindWindow(XRCID(id)));
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

void ClickId(wxWindow& dialog, const char* id);
wxString Label(wxWindow& dialog, const char* id);
// Moves the slider as the pen would, with the event it sends.
void Slide(wxSlider* slider, int position);
void SelectRow(wxListCtrl* list, long row);
// Each row's cells.
std::vector<std::vector<wxString>> Rows(const wxListCtrl* list);
