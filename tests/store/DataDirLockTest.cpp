// One game per data folder: a second lock on the same folder is refused, also after the lock
// file was deleted or replaced under the game that holds it.
#include "store/DataDirLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(DataDirLock, ASecondGameIsRefusedWhateverHappensToTheLockFile) {
    enum class Then { Nothing, Deleted, Replaced, ReplacedByALink };
    for (const Then then : {Then::Nothing, Then::Deleted, Then::Replaced, Then::ReplacedByALink}) {
        SCOPED_TRACE(static_cast<int>(then));
        TempDir dir;
        const fs::path file = dir / DataDirLock::FileName;
        DataDirLock first(dir.Path());
        ASSERT_EQ(first.state(), DataDirLock::State::Held);
        if (then != Then::Nothing) fs::remove(file);
        if (then == Then::Replaced) std::ofstream(file) << "";
        if (then == Then::ReplacedByALink) fs::create_symlink(dir / "elsewhere", file);
        DataDirLock second(dir.Path());
        EXPECT_EQ(second.state(), DataDirLock::State::TakenByAnother) << second.problem();
        EXPECT_FALSE(fs::exists(dir / "elsewhere")) << "the lock followed a planted link";
    }
}

TEST(DataDirLock, TheFolderIsFreeAgainOnceTheGameEnds) {
    TempDir dir;
    { DataDirLock first(dir.Path()); }
    DataDirLock again(dir.Path());
    EXPECT_EQ(again.state(), DataDirLock::State::Held);
}
