#pragma once
// The progress window of one long operation, for the engine's logic files: shown by the
// program's user interface only while the engine's show-progress switch is on, and hidden
// and destroyed with this object.
#include "platform/user_interface.h"

#include <memory>
#include <string>

class OperationProgress {
public:
    OperationProgress(const std::wstring& title, int low, int high);

    void Step(const std::wstring& text, int position);

private:
    std::unique_ptr<ce::ProgressWindow> m_window;
};
