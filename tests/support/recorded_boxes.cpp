#include "tests/support/recorded_boxes.h"

namespace {

class SteppedWindow : public ce::ProgressWindow {
public:
    explicit SteppedWindow(const std::function<void(const std::wstring&)>& onStep)
        : m_onStep(onStep) {}
    void Step(const std::wstring& text, int) override { m_onStep(text); }

private:
    const std::function<void(const std::wstring&)>& m_onStep;
};

} // namespace

std::unique_ptr<ce::ProgressWindow> RecordedBoxes::ShowProgress(const std::wstring&, int, int) {
    return onStep ? std::make_unique<SteppedWindow>(onStep) : nullptr;
}
