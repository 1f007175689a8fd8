#pragma once
// The engine's logic shown with windows: the platform layer's boxes, cursor and pump, and
// the engine's own progress dialog over the program's main window.
#include "platform/gui/ui.h"

class CEngineUserInterface : public ce::GuiUserInterface {
public:
    std::unique_ptr<ce::ProgressWindow> ShowProgress(const std::wstring& title, int low,
                                                     int high) override;
};

// Installs a CEngineUserInterface for the engine's logic.
void UseEngineWindows();
