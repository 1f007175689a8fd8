#include "engine/operation_progress.h"

#include "engine/engine_state.h"
#include "engine/progress_dialog.h"
#include "platform/ui.h"

OperationProgress::OperationProgress(const std::wstring& title, int low, int high) {
    if (!g_engine.showProgressDialog)
        return;
    m_dialog = new CVorlin2DConfigProgressDlg(ce::GetMainWindow());
    m_dialog->StartProgress(title, low, high);
}

OperationProgress::~OperationProgress() {
    if (!m_dialog)
        return;
    m_dialog->HideProgress();
    delete m_dialog;
}

void OperationProgress::Step(const std::wstring& text, int position) {
    if (m_dialog)
        m_dialog->StepProgress(text, position);
}
