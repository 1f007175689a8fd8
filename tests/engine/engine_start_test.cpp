#include "tests/engine/engine_fixture.h"

#include "engine/engine_files.h"
#include "engine/operation_progress.h"

namespace {

class EngineStartTest : public testing::Test {
protected:
    EngineStartTest() { g_engine = EngineState(); }
    ~EngineStartTest() override { g_engine = EngineState(); }

    TempDevice device;
};

TEST_F(EngineStartTest, NamesTheFolderAndTheProgressSwitchTogether) {
    ASSERT_TRUE(StartEngine(L"\\Program Files\\V2DC\\", false));
    EXPECT_EQ(GetApplicationFolder(), L"\\Program Files\\V2DC");
    EXPECT_FALSE(EngineShowsProgressDialog());
    // A later start, as a module kept loaded between two uninstalls makes, is a start too.
    ASSERT_TRUE(StartEngine(L"\\Other", true));
    EXPECT_EQ(GetApplicationFolder(), L"\\Other");
}

TEST_F(EngineStartTest, AfterAnEngineCallThatReadItsSettingsIsRefused) {
    const std::wstring customizerFolder = GetApplicationFolder();
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(StartEngine(L"\\Program Files\\V2DC", false)),
                       "StartEngine came after another engine call");
    EXPECT_EQ(GetApplicationFolder(), customizerFolder);
    EXPECT_TRUE(EngineShowsProgressDialog());
}

TEST_F(EngineStartTest, AProgressWindowCountsAsAnEngineCall) {
    { OperationProgress progress(L"Building", 0, 3); }
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(StartEngine(L"\\Program Files\\V2DC", false)),
                       "StartEngine came after another engine call");
}

} // namespace
