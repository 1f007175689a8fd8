/*
 * Ties the .ksg extension to the program through the registry and finds files that lie beside the
 * program.
 */
#include "game/rules/program.h"

#include "platform/registry.h"

void RegisterFileType(const std::wstring& programPath) {
    const std::wstring type = L"Kerbstall.Document";
    // The quotes in the command keep a path with spaces together as one argument.
    const std::pair<std::wstring, std::wstring> values[] = {
        {type, L"Kerbstall Saved Game"},
        {type + L"\\Shell\\Open\\Command", L"\"" + programPath + L"\" \"%1\""},
        {type + L"\\DefaultIcon", programPath + L",0"},
        {L".ksg", type},
    };
    for (const auto& [key, value] : values)
        if (const auto opened = ce::RegKey::Create(ce::Hive::ClassesRoot, key))
            opened->SetString(L"", value);
}

std::wstring GameSoundPath(const std::wstring& programPath, const std::wstring& relativePath) {
    // \Games\K.exe with Sounds\a.wav gives \Games\Sounds\a.wav.
    const size_t slash = programPath.rfind(L'\\');
    if (slash == std::wstring::npos)
        return relativePath;
    return programPath.substr(0, slash) + L"\\" + relativePath;
}
