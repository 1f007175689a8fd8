/*
 * Checks the two setters that configure the engine and the rule on when they may be called. They
 * work when they come before the first other engine call, but are refused once a folder has been
 * read or a progress window opened without them.
 */
#include "tests/engine/engine_fixture.h"

#include "engine/engine_files.h"
#include "engine/operation_progress.h"

namespace {

// Unlike EngineTest, this fixture calls no setter, so each test decides whether a setter or
// another engine call comes first.
class EngineSettersTest : public testing::Test {
protected:
    EngineSettersTest() { g_engine = EngineState(); }
    ~EngineSettersTest() override { g_engine = EngineState(); }

    TempDevice device;
};

TEST_F(EngineSettersTest, NameTheFolderAndTheProgressSwitch) {
    ASSERT_TRUE(SetShowProgressDialog(false));
    ASSERT_TRUE(SetInstallDirectory(L"\\Program Files\\V2DC\\"));
    EXPECT_EQ(GetApplicationFolder(), L"\\Program Files\\V2DC");
    EXPECT_FALSE(EngineShowsProgressDialog());
    // Set again, as a module kept loaded between two uninstalls does.
    ASSERT_TRUE(SetInstallDirectory(L"\\Other"));
    ASSERT_TRUE(SetShowProgressDialog(true));
    EXPECT_EQ(GetApplicationFolder(), L"\\Other");
    EXPECT_TRUE(EngineShowsProgressDialog());
    // An empty folder gives the program file's folder back.
    ASSERT_TRUE(SetInstallDirectory(L""));
    EXPECT_EQ(GetApplicationFolder(), GetDirectoryOfPath(GetModulePath()));
}

TEST_F(EngineSettersTest, AfterAnEngineCallEachIsRefusedAndChangesNothing) {
    const std::wstring customizerFolder = GetApplicationFolder();
    // In a debug build the statement runs in a child process that must die with this message. With
    // NDEBUG it runs in place, so the inner EXPECT_FALSE tests the refusal and the closing checks
    // show that nothing changed.
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(SetInstallDirectory(L"\\Program Files\\V2DC")),
                       "SetInstallDirectory came after another engine call");
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(SetShowProgressDialog(false)),
                       "SetShowProgressDialog came after another engine call");
    EXPECT_EQ(GetApplicationFolder(), customizerFolder);
    EXPECT_TRUE(EngineShowsProgressDialog());
}

// The inner block ends the progress before the setter is called, so a window already gone still
// counts.
TEST_F(EngineSettersTest, AProgressWindowCountsAsAnEngineCall) {
    { OperationProgress progress(L"Building", 0, 3); }
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(SetShowProgressDialog(false)),
                       "SetShowProgressDialog came after another engine call");
    EXPECT_TRUE(EngineShowsProgressDialog());
}

} // namespace
