#pragma once
// The police chase: Run, Stay and Fight until the player escapes, gives up, wins or dies.
#include "game/rules/cop_chase.h"
#include "game/ui/health_bar.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

class CKStallDoc;

class CDlgCopChase : public wxDialog {
public:
    CDlgCopChase(wxWindow* parent, CKStallDoc& doc, int nCops);

private:
    // The rules of the chase, showing the dialog again before each volley is told.
    class CChase : public CCopChase {
    public:
        CChase(CDlgCopChase& dialog, CKStallDoc& doc, int nCops)
            : CCopChase(doc, nCops), m_dialog(dialog) {}

    private:
        void ShowChase() override { m_dialog.ShowChase(); }
        CDlgCopChase& m_dialog;
    };

    void ShowChase();
    // Ends the encounter when the action did.
    void EndWhen(bool over);
    void OnRun(wxCommandEvent& event);
    void OnFight(wxCommandEvent& event);
    void OnStay(wxCommandEvent& event);

    CKStallDoc& m_doc;
    CChase m_chase;
    wxStaticText* m_ctlGuns;
    CHealthBar* m_ctlHealthBar;
    wxButton* m_btnFight;
    wxStaticText* m_staticHealth;
    wxStaticText* m_staticHeader;
};
