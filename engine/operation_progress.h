#pragma once
// The progress dialog of one long operation, for the engine's logic files: shown over the
// program's main window only while the engine's show-progress switch is on, and hidden and
// destroyed with this object.
#include <string>

class CVorlin2DConfigProgressDlg;

class OperationProgress {
public:
    OperationProgress(const std::wstring& title, int low, int high);
    ~OperationProgress();
    OperationProgress(const OperationProgress&) = delete;
    OperationProgress& operator=(const OperationProgress&) = delete;

    void Step(const std::wstring& text, int position);

private:
    CVorlin2DConfigProgressDlg* m_dialog = nullptr;
};
