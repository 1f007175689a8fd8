#include "platform/ceinstall/setup_module.h"

#include <dlfcn.h>

SetupModule::SetupModule(const std::filesystem::path& file) : m_file(file) {
    if (file.empty())
        return;
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_error = dlerror();
        return;
    }
    m_installInit = reinterpret_cast<InstallInitHook>(dlsym(m_handle, "Install_Init"));
    m_installExit = reinterpret_cast<InstallExitHook>(dlsym(m_handle, "Install_Exit"));
    m_uninstallInit = reinterpret_cast<UninstallInitHook>(dlsym(m_handle, "Uninstall_Init"));
    m_uninstallExit = reinterpret_cast<UninstallExitHook>(dlsym(m_handle, "Uninstall_Exit"));
}

SetupModule::~SetupModule() {
    if (m_handle)
        dlclose(m_handle);
}

int SetupModule::InstallInit(bool previouslyInstalled, const std::wstring& installDir) const {
    return m_installInit ? m_installInit(nullptr, 1, previouslyInstalled, installDir.c_str())
                         : codeINSTALL_INIT_CONTINUE;
}

int SetupModule::InstallExit(const std::wstring& installDir) const {
    return m_installExit ? m_installExit(nullptr, installDir.c_str(), 0, 0, 0, 0, 0)
                         : codeINSTALL_EXIT_DONE;
}

int SetupModule::UninstallInit(const std::wstring& installDir) const {
    return m_uninstallInit ? m_uninstallInit(nullptr, installDir.c_str())
                           : codeUNINSTALL_INIT_CONTINUE;
}

int SetupModule::UninstallExit() const {
    return m_uninstallExit ? m_uninstallExit(nullptr) : codeUNINSTALL_EXIT_DONE;
}
