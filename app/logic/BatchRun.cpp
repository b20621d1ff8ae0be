#include "app/logic/BatchRun.h"

#include "ImageLib/core/Options.h"
#include "app/logic/FileSearch.h"
#include "app/logic/Numbers.h"
#include "app/logic/Photo.h"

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
void AusgabeWerteSetzen(const RunSettings& settings)
{
    for (const OptionId id : {OptionJpegQuality, OptionJngQuality, OptionMngQuality, OptionJpeg2000Quality})
        SetOption(id, ParseInteger(settings.Quality).value());
    SetOption(OptionPsdSaveAsLayer, settings.PsdAsLayer);
    for (const OptionId id : {OptionJpegProgressive, OptionJngProgressive, OptionMngProgressive})
        SetOption(id, settings.Progressive);
}

bool HasItsNumbers(const RunSettings& settings)
{
    return IsInteger(settings.Quality) &&
           (settings.Size.Mode != SizeMode::FileSize || IsFloat(settings.Size.FileSize));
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

/// One run. The user's answers "for all" last as long as it does.
class Run {
public:
    Run(std::vector<fs::path> sources, RunSettings settings, RunDialogs& dialogs, RunMemory& memory)
        : sources_(std::move(sources)), settings_(std::move(settings)), dialogs_(dialogs), memory_(memory)
    {
    }

    void ConvertAll()
    {
        KonvertierWerteSetzen(settings_.Method, memory_.Skalierfilter);
        AusgabeWerteSetzen(settings_);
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
        photo.LoadMetadata();
        FindTargetSize(photo, source, target);
        Konvertieren(photo, source);
        if (FileExists(target) && !MayOverwrite(target))
            return;
        if (!settings_.Output.OverwriteSources)
            fs::create_directories(target.parent_path());
        photo.Save(target);
    }

    void FindTargetSize(const Photo& photo, const fs::path& source, const fs::path& target)
    {
        if (settings_.Size.Mode != SizeMode::FileSize)
            return ChooseTarget(settings_.Size, photo.Size(), memory_.Target);

        const PixelSize size = SizeForFileSize(
            ParseFloat(settings_.Size.FileSize).value(), photo.Size(), GetFileSize64(source),
            [&](PixelSize trial) { return photo.BytesWhenSaved(target, trial, memory_.Skalierfilter); });
        memory_.Target = {size.Width, size.Height, true};
    }

    /// Resizes. When that fails the user is told, and the image goes on as it is.
    void Konvertieren(Photo& photo, const fs::path& source)
    {
        const auto resize = [&] {
            photo.Resize(DecideSize(settings_.Size, photo.Size(), memory_.Target), memory_.Skalierfilter);
        };
        if (!Succeeds(resize))
            Report(MessageKind::konvertierfehler, source);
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
    RunDialogs& dialogs_;
    RunMemory& memory_;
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
    if (!HasItsNumbers(settings))
        return dialogs.ShowNumbersOnly();

    const std::size_t count = sources.size();
    Run run(std::move(sources), std::move(settings), dialogs, memory);
    dialogs.WithRunProgress(count, [&] { run.ConvertAll(); });
}

} // namespace app
