#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

struct AnsiPair {
    unsigned char byte;
    wchar_t wide;
};

TEST(AnsiText, MapsWindows1252BothWays) {
    // The picks sit at the edges of the ranges. 0x80 to 0x9F is where Windows-1252 leaves Latin-1,
    // as with 0x80 for the euro sign, and its unassigned bytes such as 0x81 keep their own value.
    const AnsiPair pairs[] = {
        {0x00, 0x0000}, {0x41, L'A'},   {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x93, 0x201C},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& [byte, wide] : pairs) {
        SCOPED_TRACE(testing::Message() << "byte " << int(byte));
        EXPECT_EQ(ce::FromAnsiText(std::string(1, char(byte))), std::wstring(1, wide));
        EXPECT_EQ(ce::ToAnsiText(std::wstring(1, wide)), std::string(1, char(byte)));
    }
}

TEST(AnsiText, EveryByteSurvivesARoundTrip) {
    std::string all;
    // An int counter, because an unsigned char would wrap from 255 to 0 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    EXPECT_EQ(ce::ToAnsiText(ce::FromAnsiText(all)), all);
}

TEST(AnsiText, UnmappableCharactersBecomeQuestionMarks) {
    // U+0080 is lost although it is below 0x100, because byte 0x80 already means the euro sign.
    // The last character is one wide character here and so gives one question mark.
    EXPECT_EQ(ce::ToAnsiText(L"a\u0080b\u0100c\u4E2D\U0001F600"), "a?b?c??");
    // Values a wide character can hold beyond Unicode, down to those with the sign bit set.
    for (std::uint32_t code :
         {0x110000u, 0x7FFFFFFFu, 0x80000000u, 0x800000FFu, 0xFFFFFF80u, 0xFFFFFFFFu})
        EXPECT_EQ(ce::ToAnsiText(std::wstring(1, static_cast<wchar_t>(code))), "?") << code;
}

TEST(Utf8Text, EncodesAndDecodes) {
    const std::pair<std::wstring, std::string> pairs[] = {
        {L"plain", "plain"},
        {L"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {L"\U0001F600", "\xF0\x9F\x98\x80"},
    };
    for (const auto& [wide, utf8] : pairs) {
        EXPECT_EQ(ce::ToUtf8Text(wide), utf8);
        EXPECT_EQ(ce::FromUtf8Text(utf8), wide);
        EXPECT_TRUE(ce::IsValidUtf8(utf8));
    }
}

TEST(Utf8Text, InvalidBytesBecomeReplacementCharacters) {
    // Each rejected byte gives its own replacement, so the three bytes of the surrogate become
    // three U+FFFD.
    const std::pair<std::string, std::wstring> cases[] = {
        {"a\xC3", L"a\uFFFD"},                   // cut short
        {"\xC0\xAF", L"\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xE9t\xE9", L"\uFFFDt\uFFFD"},         // Windows-1252, not UTF-8
    };
    for (const auto& [utf8, wide] : cases) {
        EXPECT_EQ(ce::FromUtf8Text(utf8), wide);
        EXPECT_FALSE(ce::IsValidUtf8(utf8));
    }
    // Validity has to be judged on the bytes: looking for U+FFFD in the decoded text would reject
    // this one.
    EXPECT_TRUE(ce::IsValidUtf8("\xEF\xBF\xBD")); // a real U+FFFD
}

TEST(FoldCase, LowersLettersBeyondAscii) {
    EXPECT_EQ(ce::FoldCase(L"HTCHome \u00C4\u0416 1_X"), L"htchome \u00E4\u0436 1_x");
}

} // namespace
