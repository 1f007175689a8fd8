// ceinstall install PACKAGE_DIR | ceinstall uninstall NAME
// A wxWidgets program, so that the setup module's message boxes have an application to run in.
#include "platform/ceinstall/installer.h"
#include "platform/text.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: ceinstall install PACKAGE_DIR\n"
                         "       ceinstall uninstall NAME\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return Usage();
    bool install = std::strcmp(argv[1], "install") == 0;
    if (!install && std::strcmp(argv[1], "uninstall") != 0)
        return Usage();

    // The arguments are ours: wxWidgets would refuse them as options of its own.
    int wxArgc = 1;
    wxApp::SetInstance(new wxApp());
    wxInitializer initializer(wxArgc, argv);
    if (!initializer.IsOk()) {
        std::fprintf(stderr, "ceinstall: cannot start the user interface\n");
        return 1;
    }
    wxTheApp->CallOnInit();

    InstallReport report =
        install ? InstallPackage(argv[2]) : UninstallPackage(ce::FromUtf8Text(argv[2]));
    if (report.outcome != InstallOutcome::Done)
        std::fprintf(stderr, "ceinstall: %s\n", report.message.c_str());
    return report.outcome == InstallOutcome::Done ? 0 : 1;
}
