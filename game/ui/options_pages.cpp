/*
 * Each page lists its controls once, in DoDataExchange, beside the variables behind them; the base
 * class runs that list towards the controls or back from them. The drug page has a second stage,
 * since one set of controls serves the whole table: a row passes from m_aDrug through m_fields to
 * the controls, and back the same way before another row takes its place. RunOptionsSheet builds
 * the pages on the caller's options, runs the sheet and gathers the pages' values after OK.
 */
#include "game/ui/options_pages.h"

#include "game/rules/game_text.h"
#include "game/ui/data_exchange.h"
#include "game/ui/game_dialog.h"
#include "game/ui/game_sheet.h"
#include "resources/game_options_layout.h"

#include <wx/bookctrl.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/valtext.h>
#include <wx/xrc/xmlres.h>

namespace {

// Edits that take digits only, as the phone's number edits do.
void AcceptDigitsOnly(wxWindow* page, std::initializer_list<const char*> ids) {
    for (const char* id : ids)
        page->FindWindow(XRCID(id))->SetValidator(wxTextValidator(wxFILTER_DIGITS));
}

// The Cops page's edits in the order their values are taken.
const struct {
    // The index picks both the place in m_anCop and the range the value is checked against, so id
    // and index of an entry must belong together. The order of entries is free of the order of the
    // indexes.
    const char* id;
    CopParameterIndex index;
} kCopEdits[] = {{kDamageEdit, kDamage},         {kDeputyEscapeEdit, kDeputyEscape},
                 {kDeputyHitEdit, kDeputyHit},   {kDropProbEdit, kDropProb},
                 {kEscapeProbEdit, kEscapeProb}, {kHitProbEdit, kHitProb},
                 {kJailCardEdit, kJailCard},     {kToughnessEdit, kToughness}};

// The group box that frames the drug's fields, which has no id of its own.
wxWindow* GroupBox(wxWindow& page) {
    // The box is found by its type among the page's direct children, and the first one wins. A
    // second static box in the layout would have to come after it.
    for (wxWindow* child : page.GetChildren())
        if (dynamic_cast<wxStaticBox*>(child))
            return child;
    return nullptr;
}

} // namespace

COptionsPage::COptionsPage(wxWindow* parent, const char* id) {
    // The panel and its controls are created here, so a derived constructor can look them up in
    // its body. Filling them is left to that constructor: DoDataExchange cannot be reached from
    // here, as the derived part does not exist yet.
    wxXmlResource::Get()->LoadPanel(this, parent, id);
}

bool COptionsPage::TransferDataToWindow() {
    CDataExchange dx(this, false);
    DoDataExchange(dx);
    return true;
}

bool COptionsPage::Validate() {
    CDataExchange dx(this, true);
    // Checking and reading are one pass: this call also writes the controls' values into the
    // page's members.
    DoDataExchange(dx);
    return !dx.Failed();
}

bool COptionsPage::TransferDataFromWindow() {
    return Validate();
}

CPageConfigDrugs::CPageConfigDrugs(wxWindow* parent, const std::array<DrugInfo, kDrugCount>& drugs)
    : COptionsPage(parent, kDrugsPage), m_aDrug(drugs) {
    AcceptDigitsOnly(this, {kMinPriceEdit});
    auto* list = static_cast<wxListBox*>(FindWindow(XRCID(kDrugList)));
    for (int row = 0; row < kDrugCount; ++row)
        list->Append(FormatText(L"Drug #%d", {row + 1}));
    // A selection made by code sends no wxEVT_LISTBOX, so the first row is shown by the direct
    // call to ShowRow below.
    list->SetSelection(0);
    list->Bind(wxEVT_LISTBOX, &CPageConfigDrugs::OnSelChangeDrug, this);
    ShowRow(0);
    FitToClientArea(*this, {GroupBox(*this)});
}

void CPageConfigDrugs::DoDataExchange(CDataExchange& dx) {
    dx.Check(kCheapCheck, m_fields.bCheap);
    dx.Check(kExpensiveCheck, m_fields.bExpensive);
    dx.Text(kCheapTextEdit, m_fields.strCheapStr);
    dx.Int(kMaxPriceEdit, m_fields.nMaxPrice);
    dx.Int(kMinPriceEdit, m_fields.nMinPrice);
    dx.Text(kDrugNameEdit, m_fields.strName);
}

void CPageConfigDrugs::ShowRow(int row) {
    // m_nShown and m_fields change together, because m_nShown tells where m_fields is stored
    // later.
    m_nShown = row;
    m_fields = m_aDrug[row];
    TransferDataToWindow();
}

void CPageConfigDrugs::OnSelChangeDrug(wxCommandEvent& event) {
    // A field refused here keeps its old value and the row is left all the same.
    Validate();
    // The list has already moved on, but m_nShown still names the row being left. Going from row 2
    // to row 5 stores the fields in m_aDrug[2], and only then does ShowRow(5) overwrite them.
    m_aDrug[m_nShown] = m_fields;
    if (event.GetSelection() >= 0)
        ShowRow(event.GetSelection());
}

bool CPageConfigDrugs::TransferDataFromWindow() {
    if (!Validate())
        return false;
    // Only the row on show is still missing from the table; the others were stored when they were
    // left. Here, unlike on a change of row, a refused field stops the store and gives false.
    m_aDrug[m_nShown] = m_fields;
    return true;
}

CPageConfigCops::CPageConfigCops(wxWindow* parent,
                                 const std::array<int, kCopParameterCount>& values)
    : COptionsPage(parent, kCopsPage), m_anCop(values) {
    for (const auto& edit : kCopEdits)
        AcceptDigitsOnly(this, {edit.id});
    TransferDataToWindow();
}

void CPageConfigCops::DoDataExchange(CDataExchange& dx) {
    for (const auto& edit : kCopEdits)
        dx.Int(edit.id, m_anCop[edit.index], CopParameterRange(edit.index));
}

CPageConfigGame::CPageConfigGame(wxWindow* parent, const GameOptions& options)
    : COptionsPage(parent, kGamePage), m_bShowMessages(options.bShowMessages),
      m_bMaxDragDrop(options.bMaxDragDrop), m_nLoanMultiplier(options.nLoanMultiplier),
      m_nMinLoanAmount(options.nMinLoanAmount) {
    AcceptDigitsOnly(this, {kLoanMultiplierEdit, kMinLoanEdit});
    TransferDataToWindow();
}

void CPageConfigGame::DoDataExchange(CDataExchange& dx) {
    dx.Check(kShowMessagesCheck, m_bShowMessages);
    dx.Check(kMaxDragDropCheck, m_bMaxDragDrop);
    dx.Int(kLoanMultiplierEdit, m_nLoanMultiplier);
    dx.Int(kMinLoanEdit, m_nMinLoanAmount);
}

void CPageConfigGame::GetValues(GameOptions& options) const {
    options.bShowMessages = m_bShowMessages;
    options.bMaxDragDrop = m_bMaxDragDrop;
    options.nLoanMultiplier = m_nLoanMultiplier;
    options.nMinLoanAmount = m_nMinLoanAmount;
}

bool RunOptionsSheet(wxWindow* parent, GameOptions& options) {
    CGameSheet sheet(parent);
    wxWindow* book = sheet.GetBookCtrl();
    // The pages are children of the sheet's book and are destroyed with the sheet, so nothing
    // deletes them here and their pointers hold until this function returns.
    auto* drugs = new CPageConfigDrugs(book, options.aDrug);
    auto* cops = new CPageConfigCops(book, options.anCop);
    auto* game = new CPageConfigGame(book, options);
    sheet.AddPage(drugs, "Drugs");
    sheet.AddPage(cops, "Cops");
    sheet.AddPage(game, "Game");
    if (sheet.ShowModal() != wxID_OK)
        return false;
    options.aDrug = drugs->GetDrugs();
    options.anCop = cops->GetValues();
    game->GetValues(options);
    return true;
}
