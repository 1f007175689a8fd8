#pragma once
// The game's dialogs under test: a host that answers the rules with the real dialogs and
// message boxes, so that a test drives every window a player would see.
#include "game/ui/game_resources.h"
#include "tests/game/game_fakes.h"
#include "tests/support/modal_driver.h"
#include "tests/support/scripted_message_boxes.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/slider.h>
#include <wx/xrc/xmlres.h>

#include <deque>
#include <functional>
#include <ostream>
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

// Test messages show wxWidgets texts as text.
inline void PrintTo(const wxString& text, std::ostream* out) {
    *out << '"' << text.utf8_str().data() << '"';
}

// Works each dialog as it opens by the act scripted next, inside the dialog's own modal
// loop; a dialog opened out of turn closes at once with wxID_ABORT and fails the test, so no
// test ever waits on a window. Message boxes are left to ScriptedMessageBoxes.
class DialogScript : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override;

    // The next dialog to open is of that class.
    template <class Dialog> void Next(std::function<void(Dialog&)> act) {
        m_acts.push_back([act](wxDialog& opened) {
            auto* dialog = dynamic_cast<Dialog*>(&opened);
            if (dialog)
                Act(*dialog, [act, dialog] { act(*dialog); });
            return dialog != nullptr;
        });
    }
    // Shows dialog modally with act worked inside; a dialog left open ends with wxID_ABORT.
    int Run(wxDialog& dialog, std::function<void()> act);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    static void Act(wxDialog& dialog, std::function<void()> act);

    std::deque<std::function<bool(wxDialog&)>> m_acts;
};

struct GuiGame : GameWith<DialogHost> {
    GuiGame() { LoadGameLayouts(); }
    // The texts of the message boxes shown so far.
    std::vector<wxString> Told() const;

    ScriptedMessageBoxes boxes;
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
