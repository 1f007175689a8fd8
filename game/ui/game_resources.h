#pragma once

// The game's pictures and layouts, loaded once.
void LoadGameLayouts();
