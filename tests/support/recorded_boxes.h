#pragma once
// Message boxes answered with OK and kept, for logic that runs without windows.
#include "platform/user_interface.h"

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
    std::vector<std::wstring> texts;
};
