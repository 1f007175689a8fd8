#pragma once
// Message boxes answered with OK and kept, for logic that runs without windows; with onStep,
// each progress step's text is handed to it while the engine's progress switch is on.
#include "platform/user_interface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RecordedBoxes : public ce::UserInterface {
public:
    RecordedBoxes() { ce::SetUserInterface(this); }
    ~RecordedBoxes() override { ce::SetUserInterface(nullptr); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    int MessageBox(const std::wstring& text, const std::wstring&, long) override {
        texts.push_back(text);
        return ce::IDOK;
    }
    std::unique_ptr<ce::ProgressWindow> ShowProgress(const std::wstring&, int, int) override;

    std::vector<std::wstring> texts;
    std::function<void(const std::wstring&)> onStep;
};
