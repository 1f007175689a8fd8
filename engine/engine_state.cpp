#include "engine/engine_state.h"

EngineState g_engine;

namespace {

const EngineState& Started() {
    if (g_engine.start == EngineStart::NotYet)
        g_engine.start = EngineStart::AsTheCustomizer;
    return g_engine;
}

} // namespace

const std::wstring& EngineInstallDirectory() {
    return Started().installDirectory;
}

bool EngineShowsProgressDialog() {
    return Started().showProgressDialog;
}
