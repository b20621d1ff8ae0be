#include "app/logic/BatchRun.h"

#include "ImageLib/core/Options.h"
#include "app/logic/FileSearch.h"
#include "app/logic/ImageFiles.h"
#include "app/logic/Numbers.h"
#include "app/logic/Paths.h"
#include "app/logic/Photo.h"

#include <unordered_set>

namespace fs = std::filesystem;

namespace app {
namespace {

using namespace imaging;

/// Sets the resampling filter. A text that names no method leaves it as it was.
void KonvertierWerteSetzen(std::string_view method, ResizeFilter& filter)
{
    if (method.starts_with("Bic") || method.starts_with("Bik"))
        filter = ResizeFilter::Bicubic;
    else if (method.starts_with("Bil"))
        filter = ResizeFilter::Bilinear;
    else if (method.starts_with("Nea") || method.starts_with("Näc"))
        filter = ResizeFilter::Nearest;
}

/// Sets the options of the codecs.
void AusgabeWerteSetzen(const RunSettings& settings, int quality)
{
    for (const OptionId id : {OptionJpegQuality, OptionJngQuality, OptionMngQuality, OptionJpeg2000Quality})
        SetOption(id, quality);
    SetOption(OptionPsdSaveAsLayer, settings.PsdAsLayer);
    for (const OptionId id : {OptionJpegProgressive, OptionJngProgressive, OptionMngProgressive})
        SetOption(id, settings.Progressive);
}

/// What the run needs of the texts that must be numbers.
struct Numbers {
    int Quality;
    double Kilobytes;
};

std::optional<Numbers> NumbersOf(const RunSettings& settings)
{
    const auto quality = ParseInteger(settings.Quality);
    const auto kilobytes =
        settings.Size.Mode == SizeMode::FileSize ? ParseFloat(settings.Size.FileSize) : 0.0;
    if (!quality || !kilobytes)
        return std::nullopt;
    return Numbers{*quality, *kilobytes};
}

template <class Work>
bool Succeeds(Work work)
{
    try {
        work();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// Keeps a run from replacing the photo of another of its entries, whether that one is done or still
/// to come, and from writing one file twice. An answer to the overwrite question cannot lift either:
/// it is given for a file that existed before, not for one of the run's own.
class RunTargets {
public:
    explicit RunTargets(const std::vector<fs::path>& sources)
    {
        sources_.reserve(sources.size());
        for (const fs::path& source : sources)
            sources_.push_back(Noted(FileIdentityOf(source)));
        read_.insert(sources_.begin(), sources_.end());
    }

    /// Entries are counted from 1. Its own source is the one photo that an entry may replace.
    bool MayWrite(const fs::path& target, std::size_t number) const
    {
        std::optional<FileIdentity> file = ExistingFileIdentityOf(target);
        // Where there is no file, there can be none of the run's, unless one has gone.
        if (!file && !anyGone_)
            return true;
        if (!file)
            file = FileIdentityOf(target);
        if (written_.contains(*file))
            return false;
        return *file == sources_[number - 1] || !read_.contains(*file);
    }

    /// Taken anew, since the replacement gives the file a new inode.
    void Written(const fs::path& target) { written_.insert(Noted(FileIdentityOf(target))); }

private:
    FileIdentity Noted(FileIdentity file)
    {
        anyGone_ = anyGone_ || !file.Path.empty();
        return file;
    }

    std::vector<FileIdentity> sources_;
    std::unordered_set<FileIdentity, FileIdentityHash> read_;
    std::unordered_set<FileIdentity, FileIdentityHash> written_;
    bool anyGone_ = false;
};

/// One run. The user's answers "for all" last as long as it does.
class Run {
public:
    Run(std::vector<fs::path> sources, RunSettings settings, Numbers numbers, RunDialogs& dialogs,
        RunMemory& memory)
        : sources_(std::move(sources)), settings_(std::move(settings)), numbers_(numbers), dialogs_(dialogs),
          memory_(memory), targets_(sources_)
    {
    }

    void ConvertAll()
    {
        KonvertierWerteSetzen(settings_.Method, memory_.Skalierfilter);
        AusgabeWerteSetzen(settings_, numbers_.Quality);
        for (std::size_t number = 1; number <= sources_.size(); ++number) {
            ConvertOrReport(sources_[number - 1], number);
            if (overwriteAnswer_ == OverwriteAnswer::Cancel || !dialogs_.ShowFilesDone(number))
                break;
        }
    }

private:
    void ConvertOrReport(const fs::path& source, std::size_t number)
    {
        dialogs_.ShowCurrentFile(source, number, sources_.size());
        if (!FileExists(source))
            return Report(MessageKind::konvertierfehler, source);

        // Until the target has a name, a failure goes by the source's.
        fs::path target = source;
        if (!Succeeds([&] { Convert(source, number, target); }))
            Report(MessageKind::speicherfehler, target);
    }

    void Convert(const fs::path& source, std::size_t number, fs::path& target)
    {
        Photo photo(source);
        target = OutputPathOf({source, number, sources_.size(), photo.Size()}, settings_.Output);
        if (!targets_.MayWrite(target, number))
            throw fs::filesystem_error("another entry of the run reads or wrote the file", target,
                                       std::make_error_code(std::errc::file_exists));
        photo.LoadMetadata();
        FindTargetSize(photo, source, target);
        if (!Konvertieren(photo, source))
            return;
        if (FileExists(target) && !MayOverwrite(target))
            return;
        if (!settings_.Output.OverwriteSources)
            fs::create_directories(target.parent_path());
        photo.Save(target);
        targets_.Written(target);
    }

    void FindTargetSize(const Photo& photo, const fs::path& source, const fs::path& target)
    {
        // The user sizes the photo as it is seen, whichever way its pixels are stored.
        const PixelSize seen = photo.SizeAsSeen();
        if (settings_.Size.Mode != SizeMode::FileSize)
            return ChooseTarget(settings_.Size, seen, memory_.Target);

        const auto trialSave = [&](PixelSize trial) {
            return photo.BytesWhenSaved(target, trial, memory_.Skalierfilter);
        };
        const PixelSize size = SizeForFileSize(numbers_.Kilobytes, seen, GetFileSize64(source), trialSave,
                                               LargestSideFor(target), MostPixelsFor(target));
        memory_.Target = {size.Width, size.Height, true};
    }

    /// Resizes. When that fails the user is told, and nothing is written: the photo at a size that the
    /// user did not ask for would be taken for the finished one.
    bool Konvertieren(Photo& photo, const fs::path& source)
    {
        const auto resize = [&] {
            photo.Resize(DecideSize(settings_.Size, photo.SizeAsSeen(), memory_.Target),
                         memory_.Skalierfilter);
        };
        if (Succeeds(resize))
            return true;
        Report(MessageKind::konvertierfehler, source);
        return false;
    }

    bool MayOverwrite(const fs::path& target)
    {
        using enum OverwriteAnswer;
        if (overwriteAnswer_ != YesForAll && overwriteAnswer_ != NoForAll)
            overwriteAnswer_ = dialogs_.AskOverwrite(target);
        return overwriteAnswer_ == Yes || overwriteAnswer_ == YesForAll;
    }

    void Report(MessageKind kind, const fs::path& path)
    {
        if (messageAnswer_ != MessageAnswer::OkForAll)
            messageAnswer_ = dialogs_.ShowMessage(kind, path);
    }

    const std::vector<fs::path> sources_;
    const RunSettings settings_;
    const Numbers numbers_;
    RunDialogs& dialogs_;
    RunMemory& memory_;
    RunTargets targets_;
    PixelMemoryReuse reuse_;
    OverwriteAnswer overwriteAnswer_ = OverwriteAnswer::No;
    MessageAnswer messageAnswer_ = MessageAnswer::Ok;
};

} // namespace

void RunBatch(std::vector<fs::path> sources, RunSettings settings, RunDialogs& dialogs, RunMemory& memory)
{
    if (sources.empty())
        return;
    if (const auto fault = CheckPatterns(settings.Output)) {
        dialogs.ShowMessage(fault->Kind, fault->Text);
        return;
    }
    const std::optional<Numbers> numbers = NumbersOf(settings);
    if (!numbers)
        return dialogs.ShowNumbersOnly();

    const std::size_t count = sources.size();
    Run run(std::move(sources), std::move(settings), *numbers, dialogs, memory);
    dialogs.WithRunProgress(count, [&] { run.ConvertAll(); });
}

} // namespace app
