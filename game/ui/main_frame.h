#pragma once
// The main window: the menu bar and toolbar that stand for the phone's command bar, over the
// main view.
#include <wx/frame.h>

#include <map>
#include <memory>

class CKStallView;
class CRandomSource;
class wxToolBarToolBase;

class CMainFrame : public wxFrame {
public:
    explicit CMainFrame(CRandomSource& random);
    ~CMainFrame() override;

    CKStallView* GetView() const { return m_pView; }
    // Exactly one of the two sound buttons shows: kSoundCommand while sound is on, kSoundOffCommand
    // while it is off.
    void SetSoundButtons(bool bPlaySound);

private:
    void MakeToolBar();
    void BindCommands();
    void ShowTool(int id, bool show);

    CKStallView* m_pView;
    // The sound button not shown, with the place it goes back to.
    struct HiddenTool {
        size_t pos;
        std::unique_ptr<wxToolBarToolBase> tool;
    };
    std::map<int, HiddenTool> m_hiddenTools;
};
