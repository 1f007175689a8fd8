// Built only by the layering tests: logic that reaches for wxWidgets must not build.
#include <wx/string.h>

wxString ProbeText() {
    return "probe";
}
