/*
 * Drives the settings edit cycle against files on a test device: BeginSettingsEdit copies the live
 * file to a working copy, the test changes that copy, and CommitWorkingCopy puts it over the live
 * file. g_engine.workingCopyActive records that an edit is open, and a commit goes by the open
 * edit, not by a working file merely being there. Backup and restore use a third file beside this
 * cycle, and a restore that finds a backup or an open edit ends with no edit open.
 */
#include "tests/engine/engine_fixture.h"

#include "engine/recovery.h"
#include "engine/settings_edit.h"

namespace {

// Three distinct texts, so that a comparison shows which of the files a content came from.
const std::string LIVE_TEXT = "<HTCHome>live</HTCHome>";
const std::string EDITED_TEXT = "<HTCHome>edited</HTCHome>";
const std::string BACKUP_TEXT = "<HTCHome>backup</HTCHome>";

using SettingsEdit = EngineTest;

TEST_F(SettingsEdit, EditIsCopiedOnceAndCommittedOverTheLiveFile) {
    device.WriteFile(LIVE, LIVE_TEXT);
    BeginSettingsEdit();
    EXPECT_EQ(device.ReadFile(WORKING), LIVE_TEXT);
    device.WriteFile(WORKING, EDITED_TEXT);
    // A second begin inside an open edit must not copy again: it would put LIVE_TEXT back over the
    // change just written.
    BeginSettingsEdit();
    EXPECT_EQ(device.ReadFile(WORKING), EDITED_TEXT);

    CommitWorkingCopy();
    EXPECT_EQ(device.ReadFile(LIVE), EDITED_TEXT);
    EXPECT_FALSE(device.Exists(WORKING));
    EXPECT_FALSE(g_engine.workingCopyActive);
}

TEST_F(SettingsEdit, CommitWithoutAnOpenEditLeavesEverythingAlone) {
    device.WriteFile(LIVE, LIVE_TEXT);
    device.WriteFile(WORKING, EDITED_TEXT); // left by an earlier run
    CommitWorkingCopy();
    EXPECT_EQ(device.ReadFile(LIVE), LIVE_TEXT);
    EXPECT_EQ(device.ReadFile(WORKING), EDITED_TEXT);
}

// A run that ended with its edit open left the working copy; the next start removes it, read-only
// or not, but never the working copy of an edit this run has open.
TEST_F(SettingsEdit, TheNextStartRemovesAWorkingCopyLeftByAnEndedRun) {
    device.WriteFile(LIVE, LIVE_TEXT);
    for (bool readOnly : {false, true}) {
        device.WriteFile(WORKING, EDITED_TEXT);
        // Windows refuses to delete a read-only file, so the second round passes only if the
        // attribute is dealt with before the removal.
        device.SetReadOnly(WORKING, readOnly);
        RecoverAfterInterruptedRun();
        EXPECT_FALSE(device.Exists(WORKING)) << readOnly;
    }
    BeginSettingsEdit();
    device.WriteFile(WORKING, EDITED_TEXT);
    RecoverAfterInterruptedRun();
    EXPECT_EQ(device.ReadFile(WORKING), EDITED_TEXT);
    EXPECT_EQ(device.ReadFile(LIVE), LIVE_TEXT);
}

// An uninstall started while the customizer runs with its edit open, the Today items held.
TEST_F(SettingsEdit, TheStartKeepsTheWorkingCopyOfAnotherProgramsEdit) {
    device.WriteFile(LIVE, LIVE_TEXT);
    device.WriteFile(WORKING, EDITED_TEXT);
    DeviceLock otherProgram;
    // otherProgram holds the lock until the test ends. This run has begun no edit of its own, so
    // the held lock is what sets this case apart from a leftover, which recovery would remove.
    ASSERT_TRUE(otherProgram.TryTake(L"\\registry.reg.TodayItems.lock"));
    RecoverAfterInterruptedRun();
    EXPECT_EQ(device.ReadFile(WORKING), EDITED_TEXT);
}

TEST_F(SettingsEdit, ReadOnlyLiveFileIsReplacedAndStaysReadOnlyWhileTheCopiesAreNormal) {
    device.WriteFile(LIVE, LIVE_TEXT);
    device.SetReadOnly(LIVE, true);
    // A plain Windows file copy takes the read-only attribute along, and a read-only working copy
    // could not take edits, so both copies must come out normal.
    BackupSettings(false);
    BeginSettingsEdit();
    EXPECT_TRUE(device.IsReadOnly(LIVE));
    EXPECT_FALSE(device.IsReadOnly(WORKING));
    EXPECT_FALSE(device.IsReadOnly(BACKUP));
    EXPECT_EQ(device.ReadFile(BACKUP), LIVE_TEXT);

    device.WriteFile(WORKING, EDITED_TEXT);
    CommitWorkingCopy();
    EXPECT_EQ(device.ReadFile(LIVE), EDITED_TEXT);
    EXPECT_TRUE(device.IsReadOnly(LIVE));
}

TEST_F(SettingsEdit, FailedCommitKeepsTheEditAndItsWorkingCopy) {
    device.WriteFile(LIVE, LIVE_TEXT);
    BeginSettingsEdit();
    device.WriteFile(WORKING, EDITED_TEXT);
    // A folder in place of the live file makes the copy over it fail.
    std::filesystem::remove(device.Host(LIVE));
    device.MakeFolder(LIVE);
    CommitWorkingCopy();
    // The flag stays set after the failure, so the commit below can be repeated without a new
    // BeginSettingsEdit.
    EXPECT_TRUE(g_engine.workingCopyActive);
    EXPECT_EQ(device.ReadFile(WORKING), EDITED_TEXT);

    // remove deletes an empty folder as well as a file, which frees the name for a live file
    // again.
    std::filesystem::remove(device.Host(LIVE));
    device.WriteFile(LIVE, LIVE_TEXT);
    CommitWorkingCopy();
    EXPECT_EQ(device.ReadFile(LIVE), EDITED_TEXT);
    EXPECT_FALSE(g_engine.workingCopyActive);
}

TEST_F(SettingsEdit, EditOfAMissingLiveFileLeavesNoStaleWorkingCopy) {
    device.WriteFile(WORKING, EDITED_TEXT); // left by an earlier run
    // With no live file there is nothing to copy, yet the edit opens. The old working file has to
    // go, or the commit below would make EDITED_TEXT of an earlier run the live settings.
    BeginSettingsEdit();
    EXPECT_TRUE(g_engine.workingCopyActive);
    EXPECT_FALSE(device.Exists(WORKING));
    CommitWorkingCopy();
    EXPECT_FALSE(device.Exists(LIVE));
    EXPECT_FALSE(g_engine.workingCopyActive);
}

TEST_F(SettingsEdit, StaleReadOnlyWorkingCopyIsReplacedByTheLiveFile) {
    device.WriteFile(LIVE, LIVE_TEXT);
    device.WriteFile(WORKING, EDITED_TEXT);
    device.SetReadOnly(WORKING, true);
    // Here the leftover cannot simply be copied over, because Windows refuses to overwrite a
    // read-only file.
    BeginSettingsEdit();
    EXPECT_EQ(device.ReadFile(WORKING), LIVE_TEXT);
    EXPECT_FALSE(device.IsReadOnly(WORKING));
}

TEST_F(SettingsEdit, BackupIsMadeFromTheLiveFile) {
    struct Case {
        const char* name;
        bool backupBefore;
        bool liveExists;
        bool force;
        std::string backupAfter;
    } cases[] = {
        {"first backup", false, true, false, LIVE_TEXT},
        {"present backup kept", true, true, false, BACKUP_TEXT},
        {"forced backup replaced", true, true, true, LIVE_TEXT},
        {"failed forced backup keeps the old one", true, false, true, BACKUP_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one device, so both files are cleared first; remove accepts a path that
        // is not there. In the last case force is set but the live file is missing, and
        // BACKUP_TEXT must survive.
        std::filesystem::remove(device.Host(BACKUP));
        std::filesystem::remove(device.Host(LIVE));
        if (c.backupBefore)
            device.WriteFile(BACKUP, BACKUP_TEXT);
        if (c.liveExists)
            device.WriteFile(LIVE, LIVE_TEXT);
        BackupSettings(c.force);
        EXPECT_EQ(device.ReadFile(BACKUP), c.backupAfter);
    }
}

TEST_F(SettingsEdit, BackupLeavesOutUncommittedEdits) {
    device.WriteFile(LIVE, LIVE_TEXT);
    BeginSettingsEdit();
    device.WriteFile(WORKING, EDITED_TEXT);
    // The backup reads the live file, which still holds LIVE_TEXT until the open edit is
    // committed.
    BackupSettings(true);
    EXPECT_EQ(device.ReadFile(BACKUP), LIVE_TEXT);
}

TEST_F(SettingsEdit, RestorePutsTheBackupInPlaceAsACommittedEdit) {
    device.WriteFile(LIVE, LIVE_TEXT);
    device.WriteFile(BACKUP, BACKUP_TEXT);
    RestoreSettings();
    EXPECT_EQ(device.ReadFile(LIVE), BACKUP_TEXT);
    EXPECT_EQ(device.ReadFile(BACKUP), BACKUP_TEXT);
    EXPECT_FALSE(device.Exists(WORKING));
    EXPECT_FALSE(g_engine.workingCopyActive);
    // A restore that replaces the settings leaves the Today items disabled on return; one with
    // nothing to restore or commit does not touch them.
    EXPECT_TRUE(g_engine.todayItemsDisabled);
}

TEST_F(SettingsEdit, RestoreOntoAMissingLiveFileLeavesItNormal) {
    device.WriteFile(BACKUP, BACKUP_TEXT);
    // Windows reports the attributes of a missing file as all bits set, read-only among them, so
    // that answer must not be carried over to the new live file.
    RestoreSettings();
    EXPECT_EQ(device.ReadFile(LIVE), BACKUP_TEXT);
    EXPECT_FALSE(device.IsReadOnly(LIVE));
}

TEST_F(SettingsEdit, RestoreWithoutBackupCommitsAnOpenEdit) {
    device.WriteFile(LIVE, LIVE_TEXT);
    BeginSettingsEdit();
    device.WriteFile(WORKING, EDITED_TEXT);
    // Without a backup the restore still closes the open edit by committing it, so the user's
    // change is not lost.
    RestoreSettings();
    EXPECT_EQ(device.ReadFile(LIVE), EDITED_TEXT);
    EXPECT_FALSE(g_engine.workingCopyActive);
}

TEST_F(SettingsEdit, RestoreWithoutBackupOrEditChangesNothing) {
    device.WriteFile(LIVE, LIVE_TEXT);
    RestoreSettings();
    EXPECT_EQ(device.ReadFile(LIVE), LIVE_TEXT);
    EXPECT_FALSE(device.Exists(WORKING));
    EXPECT_FALSE(g_engine.todayItemsDisabled);
}

} // namespace
