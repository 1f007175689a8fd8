#pragma once
// The Options sheet: Drugs (the drug table, one row at a time), Cops (the police chase's
// parameters, each within its range) and Game (announcements, drag and drop, loan shark).
// The pages work on the copies they are given; nothing reaches the record before OK.
#include "game/rules/preferences.h"

#include <wx/panel.h>

class CDataExchange;

// The pages' common data exchange: values go into the controls when the page is made and
// come back, checked, when it is left or confirmed.
class COptionsPage : public wxPanel {
public:
    bool TransferDataToWindow() override;
    bool Validate() override;
    bool TransferDataFromWindow() override;

protected:
    COptionsPage(wxWindow* parent, const char* id);
    virtual void DoDataExchange(CDataExchange& dx) = 0;
};

class CPageConfigDrugs : public COptionsPage {
public:
    CPageConfigDrugs(wxWindow* parent, const std::array<DrugInfo, kDrugCount>& drugs);

    // Also keeps the row on show.
    bool TransferDataFromWindow() override;
    const std::array<DrugInfo, kDrugCount>& GetDrugs() const { return m_aDrug; }

private:
    void DoDataExchange(CDataExchange& dx) override;
    void OnSelChangeDrug(wxCommandEvent& event);
    void ShowRow(int row);

    DrugInfo m_fields; // the row on show, as the controls hold it
    std::array<DrugInfo, kDrugCount> m_aDrug;
    int m_nShown = 0;
};

class CPageConfigCops : public COptionsPage {
public:
    CPageConfigCops(wxWindow* parent, const std::array<int, kCopParameterCount>& values);

    const std::array<int, kCopParameterCount>& GetValues() const { return m_anCop; }

private:
    void DoDataExchange(CDataExchange& dx) override;

    std::array<int, kCopParameterCount> m_anCop;
};

class CPageConfigGame : public COptionsPage {
public:
    CPageConfigGame(wxWindow* parent, const GameOptions& options);

    // The four game values put into options.
    void GetValues(GameOptions& options) const;

private:
    void DoDataExchange(CDataExchange& dx) override;

    int m_bShowMessages;
    int m_bMaxDragDrop;
    int m_nLoanMultiplier;
    int m_nMinLoanAmount;
};

// Runs the sheet over options; true after OK, with the pages' values in options.
bool RunOptionsSheet(wxWindow* parent, GameOptions& options);
