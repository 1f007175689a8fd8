/*
 * Substitutes the arguments into the format from left to right and copies all other characters as
 * they are.
 */
#include "game/rules/game_text.h"

std::wstring FormatText(std::wstring_view format, std::initializer_list<CTextArg> args) {
    std::wstring text;
    auto arg = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const bool placeholder = format[i] == L'%' && i + 1 < format.size() &&
                                 (format[i + 1] == L'd' || format[i + 1] == L's');
        // Placeholders left over once the arguments run out stay in the text literally.
        if (!placeholder || arg == args.end()) {
            text += format[i];
            continue;
        }
        text += arg->IsText() ? arg->Text() : std::to_wstring(arg->Number());
        ++arg;
        ++i;
    }
    return text;
}
