#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// One argument of FormatText: a number for %d or a text for %s.
class CTextArg {
public:
    CTextArg(int n) : m_nValue(n), m_bText(false) {}
    CTextArg(const std::wstring& s) : m_pText(&s), m_bText(true) {}

    bool IsText() const { return m_bText; }
    int Number() const { return m_nValue; }
    const std::wstring& Text() const { return *m_pText; }

private:
    int m_nValue = 0;
    const std::wstring* m_pText = nullptr;
    bool m_bText;
};

// The game's texts keep the phone's printf forms ("Buying %s", "$%d"); this fills their %d
// and %s in order, without the wide printf's different reading of %s on this host.
std::wstring FormatText(std::wstring_view format, std::initializer_list<CTextArg> args);
