#include "game/ui/game_resources.h"

#include "game/ui/health_bar.h"

#include <wx/image.h>
#include <wx/xrc/xmlres.h>

void InitGameResources();

void LoadGameLayouts() {
    static bool loaded = false;
    if (loaded)
        return;
    // The layouts show PNG pictures: the splash, the toolbar's buttons and the icon.
    wxInitAllImageHandlers();
    wxXmlResource::Get()->InitAllHandlers();
    wxXmlResource::Get()->AddHandler(new CHealthBarXmlHandler);
    InitGameResources();
    loaded = true;
}
