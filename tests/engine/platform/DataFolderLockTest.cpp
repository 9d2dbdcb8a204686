// The data folder's lock: one holder at a time, the holder named to the next, released with it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/DataFolderLock.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

TEST(DataFolderLock, OneHolderAtATimeNamedToTheNextAndFreeAgainWhenItGoes) {
    testing::TempFolder root;
    const std::filesystem::path folder = root / "not-yet-made";
    // Starts with text in it, so the check below shows that a successful Acquire clears it.
    std::string holder = "stale";
    std::optional<DataFolderLock> first = DataFolderLock::Acquire(folder, holder);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->held());
    EXPECT_EQ(holder, "") << "nobody held it";

    EXPECT_FALSE(DataFolderLock::Acquire(folder, holder)) << "a second holder, even in the same program";
    EXPECT_EQ(holder, std::to_string(::getpid()));

    DataFolderLock moved = std::move(*first);
    // Destroys the lock that was moved from, which must not release what moved now holds.
    first.reset();
    EXPECT_FALSE(DataFolderLock::Acquire(folder, holder)) << "a moved lock is still held";

    { DataFolderLock gone = std::move(moved); }
    EXPECT_TRUE(DataFolderLock::Acquire(folder, holder)) << "released with its holder";
}

TEST(DataFolderLock, AFolderThatCannotBeLockedIsNotRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    testing::TempFolder root;
    // Without write permission "inner" cannot be created inside the root.
    std::filesystem::permissions(root.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string holder;
    std::optional<DataFolderLock> lock = DataFolderLock::Acquire(root / "inner", holder);
    // Put back before the checks, because ASSERT_TRUE leaves the test at once and the temporary
    // folder would stay read-only.
    std::filesystem::permissions(root.path(), std::filesystem::perms::owner_all);
    ASSERT_TRUE(lock);
    // An empty result means that someone else holds the folder. Here a lock does come back, but
    // held() reports that it guards nothing.
    EXPECT_FALSE(lock->held());
}

}  // namespace
}  // namespace engine
