/*
 * Replaces real files in temporary folders and compares both the content and the list of files
 * afterwards, so a temporary file left behind by ReplaceFile or FileReplacement makes a test fail.
 * Failures are provoked through a size limit, permissions, a pipe, a circular link and a file
 * created between construction and Commit. The last test applies the same refusal of pipes to
 * reading.
 */
#include "platform/base/FileReplacement.h"

#include "tests/support/Files.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace support;
using testing::ElementsAre;

TEST(FileReplacement, KeepsPermissionsAndFollowsLinks)
{
    const TempFolder folder;
    const fs::path file = WriteFile(folder / "real/photo", "old");
    const fs::perms permissions = fs::perms::owner_all | fs::perms::group_read;
    fs::permissions(file, permissions);
    // The target is relative to the folder of the link. The link must survive, with the new
    // content in the file behind it.
    fs::create_symlink("real/photo", folder / "link");

    ReplaceFile(folder / "link", AsBytes("new"));

    EXPECT_EQ(ReadText(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), permissions);
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_THAT(folder.Files(), ElementsAre("link", "real/photo"));
}

TEST(FileReplacement, AFailedWriteLeavesTheFolderAsItWas)
{
    const TempFolder folder;
    WriteFile(folder / "photo", "old");
    {
        // "too long" has 8 bytes and exceeds the limit of 4, whereas "old" was written before the
        // limit existed.
        const FileSizeLimit limit(4);
        EXPECT_THROW(ReplaceFile(folder / "photo", AsBytes("too long")), fs::filesystem_error);
        // Here no earlier file exists, so not even a partial "other" may remain.
        EXPECT_THROW(ReplaceFile(folder / "other", AsBytes("too long")), fs::filesystem_error);
    }
    EXPECT_EQ(ReadText(folder / "photo"), "old");
    EXPECT_THAT(folder.Files(), ElementsAre("photo"));
}

TEST(FileReplacement, RefusesWhatMustNotBeReplaced)
{
    const TempFolder folder;
    fs::permissions(WriteFile(folder / "protected", "old"), fs::perms::owner_read);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // This link points to itself, so resolving it can only end in an error.
    fs::create_symlink("loop", folder / "loop");
    // Root may write in spite of the permission bits, so the test acts as an ordinary user once
    // the folder is prepared.
    const OrdinaryUser user(folder);

    for (const char* name : {"protected", "pipe", "loop", "missing/photo"})
        EXPECT_THROW(ReplaceFile(folder / name, AsBytes("new")), fs::filesystem_error) << name;
    EXPECT_EQ(ReadText(folder / "protected"), "old");
    EXPECT_THAT(folder.Files(), ElementsAre("loop", "pipe", "protected"));
}

TEST(FileReplacement, SparesAFileThatAppearedInTheMeantime)
{
    const TempFolder folder;
    {
        // The name is still free at this point. The scope ends the replacement before the folder
        // is listed.
        FileReplacement replacement(folder / "photo");
        WriteFile(folder / "photo", "somebody else's");
        EXPECT_THROW(replacement.Commit(), fs::filesystem_error);
    }
    EXPECT_EQ(ReadText(folder / "photo"), "somebody else's");
    EXPECT_THAT(folder.Files(), ElementsAre("photo"));
}

TEST(FileStream, RefusesAPipeWithoutWaitingForIt)
{
    const TempFolder folder;
    // Opening a pipe for reading normally blocks until a writer comes, and none ever does here.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_THROW(ReadFile(folder / "pipe"), fs::filesystem_error);
}

} // namespace
} // namespace platform
