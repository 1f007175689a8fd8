#pragma once
// A package's setup module, loaded for as long as the object lives so that the state one hook
// leaves is there for the next.
#include "platform/ceinstall/setup_module_interface.h"

#include <filesystem>
#include <string>

class SetupModule {
public:
    // An empty path gives a module without hooks, whose calls all continue.
    explicit SetupModule(const std::filesystem::path& file);
    ~SetupModule();
    SetupModule(const SetupModule&) = delete;
    SetupModule& operator=(const SetupModule&) = delete;

    bool loaded() const { return m_handle != nullptr || m_file.empty(); }
    const std::string& error() const { return m_error; }

    int InstallInit(bool previouslyInstalled, const std::wstring& installDir) const;
    // Called only once everything is installed, so no count of failures is ever passed.
    int InstallExit(const std::wstring& installDir) const;
    int UninstallInit(const std::wstring& installDir) const;
    int UninstallExit() const;

private:
    std::filesystem::path m_file;
    void* m_handle = nullptr;
    std::string m_error;
    InstallInitHook m_installInit = nullptr;
    InstallExitHook m_installExit = nullptr;
    UninstallInitHook m_uninstallInit = nullptr;
    UninstallExitHook m_uninstallExit = nullptr;
};
