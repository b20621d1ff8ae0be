// Whatever goes wrong during a run, every file is afterwards either as it was or complete.
#include "app/logic/BatchRun.h"

#include "ImageLib/core/Options.h"
#include "app/logic/ImageFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>

#include <map>

#include <sys/stat.h>
#include <sys/syscall.h>

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace support;
using namespace testing;
using enum MessageKind;

enum class Output { Overwriting, NewFile };

// Each test gets an extension and an output mode. SetUp takes Before, lets one run succeed, takes
// After and then puts Before back, so a test can tell an untouched folder from a finished one by
// comparing all names and bytes.
class RunFaults : public TestWithParam<std::tuple<std::string, Output>> {
protected:
    using Contents = std::map<std::string, std::string>;

    /// Learns from an undisturbed run what the folder holds when all is done.
    void SetUp() override
    {
        ASSERT_TRUE(SaveImageFile(Source, NoiseImage(160, 140)));
        // Without -overwrite_original, exiftool would leave a backup copy that both snapshots
        // would contain.
        if (Source.extension() == ".jpg")
            RunTool({"exiftool", "-overwrite_original", "-Artist=Ada", "-XMP:Title=Lake", Source});
        Before = Snapshot();
        ASSERT_THAT(RunOnce(), IsEmpty());
        After = Snapshot();
        // If the two were equal, no later comparison could tell a finished run from one that did
        // nothing.
        ASSERT_TRUE(After != Before);
        // When overwriting, Target is Source, which the next line then creates anew. Otherwise
        // this removes the additional file.
        fs::remove(Target);
        WriteFile(Source, Before.at(Source.filename()));
    }

    std::vector<ScriptedRun::Message> RunOnce() const
    {
        ScriptedRun script;
        // 160 x 140 becomes 120 x 105, without rounding.
        script.Run({Source}, {.Size = {.Mode = SizeMode::Factor, .Factor = "3/4"},
                              .Output = {.OverwriteSources = Overwrites}});
        return script.Messages;
    }

    // Exactly one message is accepted, and it has to name the target. A further message fails the
    // test as well.
    bool FailsAndSaysSo() const
    {
        return RunOnce() == std::vector<ScriptedRun::Message>{{speicherfehler, Target.filename()}};
    }

    Contents Snapshot() const
    {
        Contents contents;
        for (const std::string& name : Folder.Files())
            contents[name] = ReadText(Folder / name);
        return contents;
    }

    // The second run shows that nothing left over from the fault gets in the way of a later one.
    void ExpectNoHarmAndThatTheNextRunWorks() const
    {
        EXPECT_TRUE(Snapshot() == Before);
        EXPECT_THAT(RunOnce(), IsEmpty());
        EXPECT_TRUE(Snapshot() == After);
    }

    const imaging::ScopedOptions Options;
    const TempFolder Folder;
    const bool Overwrites = std::get<Output>(GetParam()) == Output::Overwriting;
    const fs::path Source = Folder / ("photo." + std::get<std::string>(GetParam()));
    // Initialised from Folder, Overwrites and Source, so it has to stay declared after them. For
    // jpg it is photo.jpg or photo-1.jpg.
    const fs::path Target = Overwrites ? Source : Folder / ("photo-1" + Source.extension().native());
    Contents Before;
    Contents After;
};

TEST_P(RunFaults, AWriteThatFailsAtAnyPoint)
{
    const std::size_t size = After.at(Target.filename()).size();
    constexpr std::size_t Points = 8;
    for (std::size_t point = 0; point <= Points; ++point) {
        // The limits run from 0 to one byte less than the finished file. With 8,001 bytes they are
        // 0, 1,000, 2,000 and so on up to 8,000, so even the last one cuts the file short.
        const FileSizeLimit limit((size - 1) * point / Points);
        EXPECT_TRUE(FailsAndSaysSo()) << point;
    }
    ExpectNoHarmAndThatTheNextRunWorks();
}

TEST_P(RunFaults, ADiskThatIsFullOrFailing)
{
    // All variants fail together, so it does not matter which one the C library uses. Some
    // architectures have no SYS_rename.
    const std::vector<long> renaming{
#ifdef SYS_rename
        SYS_rename,
#endif
        SYS_renameat, SYS_renameat2};
    const auto isReported = [&] { return FailsAndSaysSo(); };
    EXPECT_TRUE(WithFailingCalls({SYS_pwrite64}, ENOSPC, isReported));
    EXPECT_TRUE(WithFailingCalls({SYS_close}, EDQUOT, isReported));
    EXPECT_TRUE(WithFailingCalls(renaming, EIO, isReported));
    // For a failing read one message is enough, whatever its kind and the file it names.
    EXPECT_TRUE(WithFailingCalls({SYS_pread64}, EIO, [&] { return RunOnce().size() == 1; }));
    if (Overwrites) {
        EXPECT_TRUE(WithFailingCalls({SYS_fsync}, EIO, isReported));
    }
    ExpectNoHarmAndThatTheNextRunWorks();
}

TEST_P(RunFaults, AFolderOrFileThatMayNotBeWritten)
{
    // Root could write in spite of the missing permission, and no run would fail.
    const OrdinaryUser user(Folder);
    // Renaming over a file needs write permission for the folder alone. That a write-protected
    // source is refused as well therefore has to be seen from the file itself.
    for (const fs::path& guarded :
         Overwrites ? std::vector{Folder.Path(), Source} : std::vector{Folder.Path()}) {
        fs::permissions(guarded, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_TRUE(FailsAndSaysSo()) << guarded;
        fs::permissions(guarded, fs::perms::owner_write, fs::perm_options::add);
    }
    ExpectNoHarmAndThatTheNextRunWorks();
}

TEST_P(RunFaults, ASourceThatHasVanishedOrIsAPipe)
{
    fs::remove(Source);
    EXPECT_THAT(RunOnce(), ElementsAre(Pair(konvertierfehler, Source.filename())));
    // Opening a pipe for reading normally blocks until somebody writes to it, so a run that simply
    // opened the source would hang here.
    ASSERT_EQ(::mkfifo(Source.c_str(), 0600), 0);
    EXPECT_THAT(RunOnce(), ElementsAre(Pair(konvertierfehler, Source.filename())));
    EXPECT_THAT(Folder.Files(), ElementsAre(Source.filename()));
    EXPECT_TRUE(fs::is_fifo(Source));
}

TEST_P(RunFaults, AKillAtAnyMoment)
{
    const auto run = [&] { RunOnce(); };
    const auto withoutTemporaries = [&] {
        Contents contents = Snapshot();
        // Files with a leading dot may remain after a kill. They are left out, so that the
        // comparison covers the pictures under their real names.
        std::erase_if(contents, [](const auto& file) { return file.first.starts_with('.'); });
        return contents;
    };
    // The condition turns false once an additional file appears. The folder then still equals
    // Before, which it could not after a finished run, since After differs.
    ASSERT_TRUE(WatchEveryCall(run, [&] { return Folder.Files().size() == Before.size(); }));
    EXPECT_TRUE(withoutTemporaries() == Before);

    // What a kill would leave is what the folder holds at that moment.
    EXPECT_FALSE(WatchEveryCall(run, [&] {
        // A target that is half written under its final name equals neither snapshot.
        const Contents now = withoutTemporaries();
        return now == Before || now == After;
    }));
    EXPECT_TRUE(withoutTemporaries() == After);
}

INSTANTIATE_TEST_SUITE_P(EveryWritableFormat, RunFaults,
                         Combine(Values("bmp", "jpg", "png", "mng", "jng", "gif", "dds", "tga", "pgm", "ppm",
                                        "pam", "pfm", "jp2", "tif", "psd", "ico", "cur"),
                                 Values(Output::Overwriting, Output::NewFile)),
                         [](const auto& each) {
                             // Gives names such as jpgOverwriting and jpgAsNewFile, since
                             // GoogleTest wants letters and digits there.
                             const bool overwrites = std::get<Output>(each.param) == Output::Overwriting;
                             return std::get<std::string>(each.param) +
                                    (overwrites ? "Overwriting" : "AsNewFile");
                         });

} // namespace
} // namespace app
