#include "platform/text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <locale>
#include <stdexcept>

namespace ce {
namespace {

// Windows-1252 from 0x80 to 0x9F. The five bytes the code page leaves undefined stand for
// the C1 control of the same number, so every byte survives a round trip.
constexpr std::array<wchar_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t WideOfAnsi(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

// wchar_t is signed here: a character above 0x7FFFFFFF is negative and must not pass for one
// below 0x80.
char AnsiOfWide(wchar_t c) {
    const auto code = static_cast<std::uint32_t>(c);
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c) {
    return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; kReplacement and one byte on error.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (lead > 0xF4 || extra == 0 || pos + extra > text.size())
        return kReplacement;
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kShortest[extra] || !IsScalarValue(c))
        return kReplacement;
    pos += extra;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (!IsScalarValue(c))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Case folding must not depend on the user's locale; C.UTF-8 knows every letter's case.
std::locale CaseLocale() {
    try {
        return std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

} // namespace

std::string ToAnsiText(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out += AnsiOfWide(c);
    return out;
}

std::wstring FromAnsiText(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (char c : text)
        out += WideOfAnsi(static_cast<unsigned char>(c));
    return out;
}

std::string ToUtf8Text(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        AppendUtf8(out, static_cast<char32_t>(c));
    return out;
}

std::wstring FromUtf8Text(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out += static_cast<wchar_t>(DecodeUtf8(text, pos));
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // Thirty-two ASCII bytes at a time: text is mostly ASCII.
        std::uint64_t words[4];
        if (pos + sizeof words <= text.size() &&
            (std::memcpy(words, text.data() + pos, sizeof words),
             ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) == 0)) {
            pos += sizeof words;
            continue;
        }
        if ((text[pos] & 0x80) == 0) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        if (DecodeUtf8(text, pos) == kReplacement && text.compare(start, 3, "\xEF\xBF\xBD") != 0)
            return false;
    }
    return true;
}

std::wstring FoldCase(const std::wstring& text) {
    static const std::locale locale = CaseLocale();
    static const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
    std::wstring out = text;
    for (wchar_t& c : out) {
        // Names are mostly ASCII, which needs no look at the locale.
        if (c >= L'A' && c <= L'Z')
            c += L'a' - L'A';
        else if (static_cast<std::uint32_t>(c) >= 0x80)
            c = ctype.tolower(c);
    }
    return out;
}

} // namespace ce
