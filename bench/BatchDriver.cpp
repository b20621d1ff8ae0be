// The intake and the batch run as the main window calls them, for bench/compare to time.
#include "ImageLib/Startup.h"
#include "app/logic/BatchRun.h"
#include "app/logic/FileSearch.h"
#include "app/logic/Intake.h"

#include <fmt/core.h>

#include <algorithm>

namespace {

using namespace app;
namespace fs = std::filesystem;

constexpr const char* Usage = R"(Usage: batch_driver add FOLDER
       batch_driver run|add-and-run FOLDER OUTPUT-FOLDER .EXTENSION [PERCENT]
Without a percentage the images are fitted into 1024 x 768.
)";

/// Agrees to everything and remembers whether anything went wrong.
struct Unattended : IntakeDialogs, RunDialogs {
    // The work itself arrives as this function, so it has to be called here or nothing would be
    // processed.
    void WithProgress(const std::function<void()>& work) override { work(); }
    bool ShowProgress(const IntakeProgress& /*progress*/) override { return true; }
    void WithRunProgress(std::size_t /*count*/, const std::function<void()>& work) override { work(); }
    void ShowCurrentFile(const fs::path& /*file*/, std::size_t /*number*/, std::size_t /*count*/) override {}
    bool ShowFilesDone(std::size_t /*done*/) override { return true; }
    OverwriteAnswer AskOverwrite(const fs::path& /*target*/) override { return OverwriteAnswer::YesForAll; }
    void ShowNumbersOnly() override { Failed = true; }
    MessageAnswer ShowMessage(MessageKind /*kind*/, const fs::path& path) override
    {
        fmt::print(stderr, "Failed: {}\n", path.native());
        Failed = true;
        // `Ok` and not `OkForAll`, which would allow the operation to leave out later messages,
        // and with them the paths printed here.
        return MessageAnswer::Ok;
    }

    bool Failed = false;
};

std::vector<fs::path> Listed(const std::vector<fs::path>& files, IntakeDialogs& dialogs)
{
    using enum ColumnKind;
    FileTable list({Words, Words, Number, Number, Number, Words});
    Intake(list, {}, dialogs).AddFiles(files);
    // Done before the paths are read, just as the renaming window commits its table at the end of
    // an operation.
    list.Commit();
    return list.Paths();
}

// Expects what follows the mode and the input folder: output folder, extension and perhaps a
// percentage. The first two are read unchecked; `main` makes sure they are there.
RunSettings SettingsFrom(std::span<const std::string> arguments)
{
    RunSettings settings{
        .Size = {.Preset = PixelSize{1024, 768}},
        .Output = {.Folder = fs::absolute(arguments[0]), .Name = "%name%", .Format = arguments[1] + " - "}};
    // Replaces the whole size, including the preset. An argument of "50" is used for both values.
    if (arguments.size() > 2)
        settings.Size = {.Mode = SizeMode::Percent, .Percent = {arguments[2], arguments[2]}};
    return settings;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The two tests overlap on purpose: "add-and-run" passes both, "add" only this one and "run"
    // only the next.
    const bool adds = !arguments.empty() && arguments[0].starts_with("add");
    const bool runs = !arguments.empty() && arguments[0].ends_with("run");
    // A run needs four arguments: mode, folder, output folder and extension. Adding needs two.
    // This also keeps the `subspan(2)` below within bounds.
    if (!(adds || runs) || arguments.size() < (runs ? 4 : 2)) {
        fmt::print(stderr, Usage);
        return EXIT_FAILURE;
    }

    imaging::InitImaging();
    Unattended dialogs;
    // The last argument is where the renaming window passes its subfolder option, so subfolders
    // are left out here.
    std::vector<fs::path> files = FindFilesRecursive(arguments[1], FolderFilter().Extensions, false);
    if (adds)
        files = Listed(files, dialogs);
    if (RunMemory memory; runs)
        RunBatch(files, SettingsFrom(std::span(arguments).subspan(2)), dialogs, memory);
    // Finding no files counts as a failure too, so an empty folder cannot pass for a very fast
    // run.
    return dialogs.Failed || files.empty() ? EXIT_FAILURE : EXIT_SUCCESS;
}
