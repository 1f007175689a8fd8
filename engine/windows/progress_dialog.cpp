#include "engine/windows/progress_dialog.h"

#include "platform/gui/ui.h"
#include "resources/progress_dialog_layout.h"

#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace {
constexpr int REFRESH_TIMER_ID = 32772;
constexpr int REFRESH_INTERVAL_MS = 250;
} // namespace

CVorlin2DConfigProgressDlg::CVorlin2DConfigProgressDlg(wxWindow* parent)
    : m_timer(this, REFRESH_TIMER_ID), m_pParent(parent) {
    Bind(wxEVT_TIMER, &CVorlin2DConfigProgressDlg::OnTimer, this, REFRESH_TIMER_ID);
    Bind(wxEVT_BUTTON, &CVorlin2DConfigProgressDlg::OnCancelProgress, this,
         XRCID(kProgressCancelButton));
    Bind(wxEVT_BUTTON, &CVorlin2DConfigProgressDlg::OnCancelProgress, this, wxID_CANCEL);
    // The caption's close button cancels, and the window stays until the operation ends.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_bCancelled = true; });
}

CVorlin2DConfigProgressDlg::~CVorlin2DConfigProgressDlg() {
    m_timer.Stop();
}

bool CVorlin2DConfigProgressDlg::Destroy() {
    m_timer.Stop();
    return wxDialog::Destroy();
}

void CVorlin2DConfigProgressDlg::StartProgress(const wxString& text, int low, int high) {
    m_nRangeLow = low;
    m_nCurrentPosition = low;
    m_strCurrentText = text;
    if (!wxXmlResource::Get()->LoadDialog(this, m_pParent, kProgressDialogLayout))
        return;
    // In the layout's own font, which its loader sets only after it has sized the dialog.
    SetClientSize(ConvertDialogToPixels(wxSize(150, 100)));
    m_staticText = XRCCTRL(*this, kProgressText, wxStaticText);
    m_ctlBar = XRCCTRL(*this, kProgressBar, wxGauge);
    m_ctlBar->SetRange(std::max(0, high - low));
    CentreOnParent();
    SetTitle(text);
    Show();
    Raise();
    // Input to the other windows would let a second operation start inside this one.
    m_disabler = std::make_unique<wxWindowDisabler>(this);
    PumpMessages();
    // Only once the window is up, so that the caption shows alone for a whole interval
    // however long showing the window took.
    m_timer.Start(REFRESH_INTERVAL_MS);
}

int CVorlin2DConfigProgressDlg::StepProgress(const wxString& text, int position) {
    m_strCurrentText = text;
    m_nCurrentPosition = position;
    if (m_strCurrentText != m_strLastShownText || m_nCurrentPosition != m_nLastShownPosition)
        PumpMessages();
    return m_bCancelled ? -1 : 0;
}

void CVorlin2DConfigProgressDlg::HideProgress() {
    m_disabler.reset();
    Hide();
}

void CVorlin2DConfigProgressDlg::PumpMessages() {
    ce::PumpPendingEvents();
}

void CVorlin2DConfigProgressDlg::OnCancelProgress(wxCommandEvent&) {
    m_bCancelled = true;
}

void CVorlin2DConfigProgressDlg::OnTimer(wxTimerEvent&) {
    if (m_bCancelled)
        return;
    if (m_strCurrentText != m_strLastShownText) {
        m_staticText->SetLabel(m_strCurrentText);
        m_strLastShownText = m_strCurrentText;
    }
    if (m_nCurrentPosition != m_nLastShownPosition) {
        m_ctlBar->SetValue(std::clamp(m_nCurrentPosition - m_nRangeLow, 0, m_ctlBar->GetRange()));
        m_nLastShownPosition = m_nCurrentPosition;
    }
}
