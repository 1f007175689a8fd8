/*
 * Shows the engine's progress reports in a dialog over the main window. The object ShowProgress
 * returns ties the dialog to its own lifetime: making it starts the display, Step passes text and
 * position on, and destroying it hides the dialog.
 */
#include "engine/windows/engine_user_interface.h"

#include "engine/windows/progress_dialog.h"

namespace {

// A top-level window may still have events queued for it: Destroy() lets them be handled
// before the window is deleted.
struct CDestroyWindow {
    void operator()(wxWindow* window) const { window->Destroy(); }
};

class CProgressDialogWindow : public ce::ProgressWindow {
public:
    CProgressDialogWindow(const std::wstring& title, int low, int high)
        : m_dialog(new CVorlin2DConfigProgressDlg(ce::GetMainWindow())) {
        m_dialog->StartProgress(title, low, high);
    }
    // Runs before m_dialog is released, so the other windows take input again before Destroy() is
    // called.
    ~CProgressDialogWindow() override { m_dialog->HideProgress(); }
    CProgressDialogWindow(const CProgressDialogWindow&) = delete;
    CProgressDialogWindow& operator=(const CProgressDialogWindow&) = delete;

    void Step(const std::wstring& text, int position) override {
        m_dialog->StepProgress(text, position);
    }

private:
    std::unique_ptr<CVorlin2DConfigProgressDlg, CDestroyWindow> m_dialog;
};

} // namespace

std::unique_ptr<ce::ProgressWindow> CEngineUserInterface::ShowProgress(const std::wstring& title,
                                                                       int low, int high) {
    return std::make_unique<CProgressDialogWindow>(title, low, high);
}

void UseEngineWindows() {
    // Static because SetUserInterface gets only its address, which has to stay valid after this
    // call.
    static CEngineUserInterface userInterface;
    ce::SetUserInterface(&userInterface);
}
