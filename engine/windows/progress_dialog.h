#pragma once
// The small modeless dialog that long engine operations show: a caption, a few lines of
// step text and a bar, redrawn only from its own 250-millisecond timer.
#include <wx/dialog.h>
#include <wx/timer.h>

#include <memory>

class wxGauge;
class wxStaticText;
class wxWindowDisabler;

class CVorlin2DConfigProgressDlg : public wxDialog {
public:
    explicit CVorlin2DConfigProgressDlg(wxWindow* parent);
    ~CVorlin2DConfigProgressDlg() override;
    // The window is deleted once its pending events are handled; it shows nothing more.
    bool Destroy() override;

    // Creates and shows the window centred over the parent with the text as its caption;
    // the program's other windows take no input until HideProgress.
    void StartProgress(const wxString& text, int low, int high);
    // Hands over the step's text and position; -1 once the dialog was cancelled, else 0.
    int StepProgress(const wxString& text, int position);
    void HideProgress();
    // Handles every pending event of the program.
    void PumpMessages();

private:
    void OnCancelProgress(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxStaticText* m_staticText = nullptr;
    wxGauge* m_ctlBar = nullptr;
    int m_nLastShownPosition = 0;
    int m_nCurrentPosition = 0;
    wxString m_strCurrentText;
    wxString m_strLastShownText;
    int m_nRangeLow = 0;
    wxTimer m_timer;
    bool m_bCancelled = false;
    wxWindow* m_pParent;
    std::unique_ptr<wxWindowDisabler> m_disabler;
};
