// A setup module whose hooks let every installation and removal go on, for the manifest
// target: the manifest, not the module, is what it tries.
#include "platform/ceinstall/setup_module_interface.h"

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

STUB_EXPORT int Install_Init(InstallWindow, int, int, const wchar_t*) {
    return codeINSTALL_INIT_CONTINUE;
}

STUB_EXPORT int Install_Exit(InstallWindow, const wchar_t*, InstallCount, InstallCount,
                             InstallCount, InstallCount, InstallCount) {
    return codeINSTALL_EXIT_DONE;
}

STUB_EXPORT int Uninstall_Init(InstallWindow, const wchar_t*) {
    return codeUNINSTALL_INIT_CONTINUE;
}

STUB_EXPORT int Uninstall_Exit(InstallWindow) {
    return codeUNINSTALL_EXIT_DONE;
}
