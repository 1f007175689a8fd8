#include "tests/customizer/gui_driver.h"

#include <wx/image.h>
#include <wx/xrc/xmlres.h>

void InitCustomizerResources();

void LoadCustomizerLayouts() {
    static bool loaded = false;
    if (loaded)
        return;
    // The layouts show PNG pictures, the program icon among them.
    wxInitAllImageHandlers();
    wxXmlResource::Get()->InitAllHandlers();
    InitCustomizerResources();
    loaded = true;
}
