// Text conversion: the input read as ANSI and UTF-8 bytes, and as the wide characters its
// bytes spell four at a time, must come back through each conversion as promised.
#include "platform/text.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>

namespace {

// Leaves out the surrogates, 0xD800 to 0xDFFF, and all from 0x110000 up. The cast makes a negative
// wchar_t a large number, so it is refused too.
bool IsScalarValue(wchar_t c) {
    const auto code = static_cast<std::uint32_t>(c);
    return code < 0x110000 && (code < 0xD800 || code > 0xDFFF);
}

void CheckBytes(const std::string& bytes) {
    const std::wstring wide = ce::FromAnsiText(bytes);
    Require(wide.size() == bytes.size(), "ANSI text has one wide character per byte");
    Require(ce::ToAnsiText(wide) == bytes, "every byte comes back from ANSI text");

    const std::wstring decoded = ce::FromUtf8Text(bytes);
    for (wchar_t c : decoded)
        Require(IsScalarValue(c), "UTF-8 decodes to characters only");
    const std::string encoded = ce::ToUtf8Text(decoded);
    Require(ce::IsValidUtf8(encoded), "UTF-8 written is valid");
    // Only valid input must match: invalid bytes decode to other characters, whose encoding need
    // not equal the input.
    if (ce::IsValidUtf8(bytes))
        Require(encoded == bytes, "valid UTF-8 comes back byte for byte");
}

void CheckWide(const std::wstring& wide) {
    const std::string ansi = ce::ToAnsiText(wide);
    Require(ansi.size() == wide.size(), "one ANSI byte per wide character");
    const std::wstring back = ce::FromAnsiText(ansi);
    // The size check above keeps ansi[i] within range. A '?' in the input passes as well, since it
    // comes back as itself.
    for (std::size_t i = 0; i < wide.size(); ++i)
        Require(back[i] == wide[i] || ansi[i] == '?',
                "a wide character ANSI cannot hold becomes '?'");

    const std::wstring utf8Back = ce::FromUtf8Text(ce::ToUtf8Text(wide));
    Require(utf8Back.size() == wide.size(), "one character back from UTF-8 per character");
    // Each wide character is judged alone: 0xD800 must come back as U+FFFD, while an 'A' stays an
    // 'A'.
    for (std::size_t i = 0; i < wide.size(); ++i)
        Require(utf8Back[i] == (IsScalarValue(wide[i]) ? wide[i] : L'\xFFFD'),
                "a character comes back from UTF-8, or U+FFFD for a non-character");

    const std::wstring folded = ce::FoldCase(wide);
    Require(folded.size() == wide.size(), "folding keeps the length");
    Require(ce::FoldCase(folded) == folded, "folding twice changes nothing more");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckBytes(std::string(reinterpret_cast<const char*>(data), size));
    // The division rounds down, so with four-byte characters 10 bytes give two and the last 2
    // bytes are left out here. CheckBytes has still read them.
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    // Copying the bytes avoids reading the input through a wide pointer it may not be aligned for.
    std::memcpy(wide.data(), data, wide.size() * sizeof(wchar_t));
    CheckWide(wide);
    return 0;
}
