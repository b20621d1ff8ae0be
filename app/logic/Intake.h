// How files get into the image list.
#pragma once

#include "ImageLib/core/PixelBuffer.h"
#include "app/logic/FileTable.h"
#include "app/logic/FolderFilter.h"
#include "app/logic/Messages.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace app {

struct IntakeProgress {
    enum class Stage { SearchingFolder, ReadingFound, ReadingDropped };

    Stage Now;
    std::size_t Done = 0;
    std::size_t Total = 0;
};

/// What an intake needs of the windows.
class IntakeDialogs {
public:
    virtual ~IntakeDialogs() = default;

    virtual MessageAnswer ShowMessage(MessageKind kind, const std::filesystem::path& path) = 0;
    /// Brackets the work that reports progress. A dropped folder is searched inside the drop's bracket.
    virtual void WithProgress(const std::function<void()>& work) = 0;
    /// Answers false when the user has cancelled the innermost work.
    virtual bool ShowProgress(const IntakeProgress& progress) = 0;
};

/// One operation that adds files: a drop, a choice in the open dialog, a command line. "OK for all"
/// lasts as long as the object does. A file that cannot be added is reported, and the rest go on.
class Intake {
public:
    Intake(FileTable& list, FolderFilter filter, IntakeDialogs& dialogs);

    void AddFiles(const std::vector<std::filesystem::path>& files);
    /// Searches a folder. What it finds and cannot add is passed over in silence.
    void AddOrdner(const std::filesystem::path& folder);
    /// Files and folders; a path that leads nowhere is ignored.
    void AddParameters(const std::vector<std::filesystem::path>& paths);
    /// The same, with progress.
    void AddDropped(const std::vector<std::filesystem::path>& paths);

private:
    using AddOne = void (Intake::*)(const std::filesystem::path&);

    void AddWithProgress(IntakeProgress::Stage stage, const std::vector<std::filesystem::path>& paths,
                         AddOne add);
    void AddFileOrFolder(const std::filesystem::path& path);
    void add2list(const std::filesystem::path& file);
    void Report(MessageKind kind, const std::filesystem::path& file);

    FileTable& list_;
    FolderFilter filter_;
    IntakeDialogs& dialogs_;
    imaging::PixelMemoryReuse reuse_;
    bool okForAll_ = false;
};

} // namespace app
