#pragma once
// The calls a package's setup module exports and the installer makes, with their result codes.
#include <cstdint>

extern "C" {

using InstallWindow = void*; // the installer's window; no module uses it here
using InstallCount = std::uint16_t;

enum InstallInitResult { codeINSTALL_INIT_CONTINUE = 0, codeINSTALL_INIT_CANCEL = 1 };
enum InstallExitResult { codeINSTALL_EXIT_DONE = 0, codeINSTALL_EXIT_UNINSTALL = 1 };
enum UninstallInitResult { codeUNINSTALL_INIT_CONTINUE = 0, codeUNINSTALL_INIT_CANCEL = 1 };
enum UninstallExitResult { codeUNINSTALL_EXIT_DONE = 0 };

using InstallInitHook = int (*)(InstallWindow parent, int firstCall, int previouslyInstalled,
                                const wchar_t* installDirectory);
using InstallExitHook = int (*)(InstallWindow parent, const wchar_t* installDirectory,
                                InstallCount failedFolders, InstallCount failedFiles,
                                InstallCount failedRegistryKeys, InstallCount failedRegistryValues,
                                InstallCount failedShortcuts);
using UninstallInitHook = int (*)(InstallWindow parent, const wchar_t* installDirectory);
using UninstallExitHook = int (*)(InstallWindow parent);
}
