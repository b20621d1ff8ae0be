#include "app/logic/Intake.h"

#include "app/logic/FileSearch.h"
#include "app/logic/ImageFiles.h"
#include "app/logic/Paths.h"
#include "app/logic/Unicode.h"

#include <QScopedValueRollback>

#include <optional>

namespace fs = std::filesystem;

namespace app {
namespace {

using Stage = IntakeProgress::Stage;

/// Nothing for a file that is not an image that we can read.
std::optional<FileRow> ImageRowOf(const fs::path& file)
{
    imaging::TImageData image;
    try {
        if (!LoadImageFile(file, image))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }

    // An icon file holds several images, of which we take only one.
    const std::int64_t bytes = IsIconFile(file) ? image.Size() : GetFileSize64(file);
    return FileRow{file,
                   {{ToQString(BaseNameOf(file))},
                    {TypeOf(file)},
                    NumberCell(image.Width),
                    NumberCell(image.Height),
                    KilobytesCell(bytes),
                    {ToQString(file.native())}}};
}

} // namespace

Intake::Intake(FileTable& list, FolderFilter filter, IntakeDialogs& dialogs)
    : list_(list), filter_(std::move(filter)), dialogs_(dialogs)
{
}

void Intake::AddFiles(const std::vector<fs::path>& files)
{
    for (const fs::path& file : files)
        add2list(file);
    list_.Commit();
}

void Intake::AddOrdner(const fs::path& folder)
{
    if (!FolderExists(folder))
        return;

    const QScopedValueRollback silence(okForAll_, true);
    dialogs_.WithProgress([&] {
        dialogs_.ShowProgress({Stage::SearchingFolder});
        const auto found = FindFilesRecursive(folder, filter_.Extensions, filter_.SubFolders);
        AddWithProgress(Stage::ReadingFound, found, &Intake::add2list);
    });
}

void Intake::AddParameters(const std::vector<fs::path>& paths)
{
    for (const fs::path& path : paths)
        AddFileOrFolder(path);
    list_.Commit();
}

void Intake::AddDropped(const std::vector<fs::path>& paths)
{
    dialogs_.WithProgress([&] { AddWithProgress(Stage::ReadingDropped, paths, &Intake::AddFileOrFolder); });
}

void Intake::AddWithProgress(Stage stage, const std::vector<fs::path>& paths, AddOne add)
{
    for (std::size_t done = 0; dialogs_.ShowProgress({stage, done, paths.size()}) && done < paths.size();
         ++done)
        (this->*add)(paths[done]);
    list_.Commit();
}

void Intake::AddFileOrFolder(const fs::path& path)
{
    std::error_code unreachable;
    if (FolderExists(path))
        AddOrdner(path);
    else if (fs::exists(path, unreachable))
        add2list(path);
}

void Intake::add2list(const fs::path& file)
{
    const fs::path path = ListedPathOf(file);
    if (list_.Contains(path))
        Report(MessageKind::dateischoninliste, path);
    else if (std::optional<FileRow> row = ImageRowOf(path))
        list_.Add(std::move(*row));
    else
        Report(MessageKind::formatfehler, path);
}

void Intake::Report(MessageKind kind, const fs::path& file)
{
    if (!okForAll_)
        okForAll_ = dialogs_.ShowMessage(kind, file) == MessageAnswer::OkForAll;
}

} // namespace app
