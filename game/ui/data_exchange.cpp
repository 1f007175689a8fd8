/*
 * Carries values between controls and fields in the direction m_bSave gives. The first number
 * refused sets m_bFailed, and from then on the calls on the same object leave their fields alone,
 * so the order of a page's calls decides which values are taken.
 */
#include "game/ui/data_exchange.h"

#include "platform/gui/ui.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

wxWindow* CDataExchange::Control(const char* id) const {
    return m_pPage->FindWindow(XRCID(id));
}

void CDataExchange::Check(const char* id, int& flag) {
    auto* box = static_cast<wxCheckBox*>(Control(id));
    if (!m_bSave)
        box->SetValue(flag != 0);
    else if (!m_bFailed)
        flag = box->GetValue() ? 1 : 0;
}

void CDataExchange::Text(const char* id, std::wstring& text) {
    auto* edit = static_cast<wxTextCtrl*>(Control(id));
    // ChangeValue sends no text event, so filling a page does not look like typing.
    if (!m_bSave)
        edit->ChangeValue(text);
    else if (!m_bFailed)
        text = edit->GetValue().ToStdWstring();
}

void CDataExchange::Int(const char* id, int& value, IntRange range) {
    auto* edit = static_cast<wxTextCtrl*>(Control(id));
    if (!m_bSave) {
        edit->ChangeValue(std::to_wstring(value));
        return;
    }
    if (m_bFailed)
        return;
    // An empty message means the text passed.
    const std::wstring message = CheckIntField(edit->GetValue().ToStdWstring(), range, value);
    if (message.empty())
        return;
    m_bFailed = true;
    ce::MessageBox(m_pPage, message, wxTheApp->GetAppDisplayName(),
                   ce::MB_OK | ce::MB_ICONEXCLAMATION);
    // Done once the message box has closed, with the text selected so that typing replaces it.
    edit->SetFocus();
    edit->SelectAll();
}
