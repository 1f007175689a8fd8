#include "engine/windows/engine_user_interface.h"

#include "engine/windows/progress_dialog.h"

namespace {

class CProgressDialogWindow : public ce::ProgressWindow {
public:
    CProgressDialogWindow(const std::wstring& title, int low, int high)
        : m_dialog(new CVorlin2DConfigProgressDlg(ce::GetMainWindow())) {
        m_dialog->StartProgress(title, low, high);
    }
    ~CProgressDialogWindow() override {
        m_dialog->HideProgress();
        delete m_dialog;
    }
    void Step(const std::wstring& text, int position) override {
        m_dialog->StepProgress(text, position);
    }

private:
    CVorlin2DConfigProgressDlg* m_dialog;
};

} // namespace

std::unique_ptr<ce::ProgressWindow> CEngineUserInterface::ShowProgress(const std::wstring& title,
                                                                       int low, int high) {
    return std::make_unique<CProgressDialogWindow>(title, low, high);
}

void UseEngineWindows() {
    static CEngineUserInterface userInterface;
    ce::SetUserInterface(&userInterface);
}
