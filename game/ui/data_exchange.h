#pragma once
// Moves values between a page's controls (named by their ids) and its fields, in the order a
// page lists them. Taking values stops at the first number field whose text does not pass
// its check: the message is shown, the focus goes back to the field and the fields after it
// keep their values.
#include "game/rules/preferences.h"

#include <limits>
#include <string>

class wxWindow;

constexpr IntRange kAnyInt{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

class CDataExchange {
public:
    // bSave: from the controls into the fields; else the other way.
    CDataExchange(wxWindow* page, bool bSave) : m_pPage(page), m_bSave(bSave) {}

    void Check(const char* id, int& flag);
    void Text(const char* id, std::wstring& text);
    void Int(const char* id, int& value, IntRange range = kAnyInt);

    bool Failed() const { return m_bFailed; }

private:
    wxWindow* Control(const char* id) const;

    wxWindow* m_pPage;
    bool m_bSave;
    bool m_bFailed = false;
};
