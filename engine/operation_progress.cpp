/*
 * Creates the progress window only if the engine's switch is on at construction; otherwise each
 * Step does nothing.
 */
#include "engine/operation_progress.h"

#include "engine/engine_state.h"

OperationProgress::OperationProgress(const std::wstring& title, int low, int high) {
    if (EngineShowsProgressDialog())
        m_window = ce::GetUserInterface().ShowProgress(title, low, high);
}

void OperationProgress::Step(const std::wstring& text, int position) {
    if (m_window)
        m_window->Step(text, position);
}
