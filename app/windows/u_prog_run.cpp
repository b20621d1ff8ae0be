/*
 * Starts the conversion of the listed images and connects it with the windows that the user sees
 * meanwhile. ConvertAndSave collects the settings and passes RunBatch a RunWindows object, through
 * which the run reports progress and asks its questions. RunWindows keeps one progress state,
 * changes the part that each call is about and shows the whole again.
 */
#include "app/windows/u_prog.h"

#include "app/logic/Unicode.h"

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr Text TextBearbeitung{"Bilder werden bearbeitet", "Processing"};
constexpr Text TextAktuellesBild{"Aktuelles Bild:", "Current Image:"};

/// Lets one run speak through the main window's dialogs.
class RunWindows : public RunDialogs {
public:
    RunWindows(Tprog& mainWindow, Tsm_achtung& overwriteQuestion)
        : mainWindow_(mainWindow), progress_(mainWindow.Progress()), overwriteQuestion_(overwriteQuestion)
    {
    }

    void WithRunProgress(std::size_t count, const std::function<void()>& work) override
    {
        state_ = {.Title = TextBearbeitung, .Total = count};
        // The state is shown once before the work starts, so the window appears with the total and
        // an empty bar even if the first file takes long.
        progress_.Run([&] {
            ShowState();
            work();
        });
        // A run that the user has left to itself does not pull the focus away from other work.
        if (cancelled_)
            mainWindow_.activateWindow();
    }

    void ShowCurrentFile(const fs::path& file, std::size_t number, std::size_t count) override
    {
        state_.Item = ToQString(file.native());
        // The second of five files gives " (2/5)". The bar does not move here, since Done changes
        // only in ShowFilesDone.
        state_.AfterItem = QString(" (%1/%2)").arg(number).arg(count);
        ShowState();
    }

    bool ShowFilesDone(std::size_t done) override
    {
        state_.Done = done;
        ShowState();
        // Asked after ShowState, because showing lets pending events run and a click on the button
        // is noticed only then. The result false tells the caller that the user wants to stop.
        cancelled_ = progress_.CancelRequested();
        return !cancelled_;
    }

    OverwriteAnswer AskOverwrite(const fs::path& target) override
    {
        const OverwriteAnswer answer = overwriteQuestion_.AskAbout(ToQString(target.native()));
        // The progress window knows nothing of a cancel given in this dialog, so it is noted here
        // for the end of WithRunProgress.
        cancelled_ = answer == OverwriteAnswer::Cancel;
        return answer;
    }

    MessageAnswer ShowMessage(MessageKind kind, const fs::path& path) override
    {
        return mainWindow_.meldungzeigen(kind, ToQString(path.native()));
    }

    void ShowNumbersOnly() override { app::ShowNumbersOnly(&mainWindow_, mainWindow_.CurrentLanguage()); }

private:
    void ShowState()
    {
        state_.Caption = TextAktuellesBild.In(mainWindow_.CurrentLanguage());
        progress_.Show(state_);
    }

    Tprog& mainWindow_;
    Tsm_bearbeitung& progress_;
    Tsm_achtung& overwriteQuestion_;
    Tsm_bearbeitung::State state_;
    bool cancelled_ = false;
};

} // namespace

void Tprog::ConvertAndSave()
{
    RunSettings settings{.Size = ts_skalieren->Settings(), .Output = ts_speichern->Settings()};
    // Applied on top of the size and output settings, so it has to come before they are moved into
    // the run.
    options_->ApplyTo(settings);

    RunWindows windows(*this, *overwriteQuestion_);
    // The windows object lives just for this call, while runMemory_ belongs to the main window and
    // outlasts the run.
    RunBatch(ts_bilder->List().Table().Paths(), std::move(settings), windows, runMemory_);
}

} // namespace app
