// The batch run: loads, resizes and saves every image of a list.
#pragma once

#include "ImageLib/core/Imaging.h"
#include "app/logic/Messages.h"
#include "app/logic/OutputPath.h"
#include "app/logic/TargetSize.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app {

/// The texts are as the user left them.
struct RunSettings {
    SizeSettings Size;
    OutputSettings Output;
    std::string Method = "Bicubic"; ///< In either language; its first three letters choose the filter.
    std::string Quality = "95";
    bool Progressive = true;
    bool PsdAsLayer = true;
};

/// What a run needs of the windows.
class RunDialogs {
public:
    virtual ~RunDialogs() = default;

    /// Brackets the work on `count` files, during which the user can only answer or cancel.
    virtual void WithRunProgress(std::size_t count, const std::function<void()>& work) = 0;
    virtual void ShowCurrentFile(const std::filesystem::path& file, std::size_t number,
                                 std::size_t count) = 0;
    /// Called after every file. Answers false when the user has cancelled.
    virtual bool ShowFilesDone(std::size_t done) = 0;

    virtual OverwriteAnswer AskOverwrite(const std::filesystem::path& target) = 0;
    virtual MessageAnswer ShowMessage(MessageKind kind, const std::filesystem::path& path) = 0;
    /// The quality or the file size is not a number.
    virtual void ShowNumbersOnly() = 0;
};

/// What stands in, from one run to the next, for a choice that the settings leave open.
struct RunMemory {
    SizeTarget Target;
    imaging::ResizeFilter Skalierfilter = imaging::ResizeFilter::Nearest; ///< The resampling filter.
};

/// Converts the files in order. One that fails is reported and leaves its target as it was, and the
/// run goes on. A file is written at most once, and never when another entry reads it: that entry
/// fails. The paths and settings are the run's own, whatever happens to the windows meanwhile.
void RunBatch(std::vector<std::filesystem::path> sources, RunSettings settings, RunDialogs& dialogs,
              RunMemory& memory);

} // namespace app
