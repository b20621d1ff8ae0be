/*
 * Collects files in a list, renames them by a mask and previews the new name of one of them.
 * Chosen, typed and dropped folders and files all end in `add2list`, which keeps each path in the
 * list once. Adding and renaming both run inside `WhileBusy`, which also does the finishing work
 * on the table, the status and the preview. The preview and the renaming read the same `Settings`.
 * `previewed_` holds a path and not a row, so it has to be updated when its file is renamed.
 */
#include "app/windows/u_tovrik.h"

#include "app/logic/FileSearch.h"
#include "app/logic/Paths.h"
#include "app/logic/Unicode.h"
#include "platform/desktop/FolderBrowser.h"

#include <QScopeGuard>

#include <map>

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr Text LoadedSuffix{" Dateien geladen", " files loaded"};
constexpr Text RenamedSuffix{" Dateien umbenannt", " files renamed"};
constexpr Text NotRenamedSuffix{" Dateien konnten nicht umbenannt werden", " files could not be renamed"};

// Read with `at`, which throws for a missing key, so a new `RenameStatus` needs a text here.
const std::map<RenameStatus, Text> StatusTexts = {
    {RenameStatus::Added, {"Neu hinzugefügt", "Added"}},
    {RenameStatus::Renamed, {"Umbenannt", "Renamed"}},
    {RenameStatus::Unchanged, {"Nicht umbenannt", "Not Renamed"}},
    {RenameStatus::TargetExists, {"Datei existiert", "File already exists"}},
    {RenameStatus::Failed, {"Fehler", "Error"}},
};

// Positions in the list of cells that `NewRow` builds; they have to move along when a cell is
// inserted there.
constexpr std::size_t NameCell = 0;
constexpr std::size_t StatusCell = 3;

FileRow NewRow(const fs::path& file, Language language)
{
    return {.Path = file,
            .Cells = {{ToQString(BaseNameOf(file))},
                      {TypeOf(file)},
                      KilobytesCell(GetFileSize64(file)),
                      {StatusTexts.at(RenameStatus::Added).In(language)},
                      {ToQString(file.native())}}};
}

// A renamed file gets a wholly new row, since its path and perhaps its type have changed. With any
// other result the row stays and only its status text is replaced.
FileRow WithResult(FileRow row, const RenameResult& result, Language language)
{
    if (result.Status == RenameStatus::Renamed) {
        row = NewRow(result.Path, language);
        row.Cells[NameCell].Shown = ToQString(FileNameOf(result.Path));
    }
    row.Cells[StatusCell].Shown = StatusTexts.at(result.Status).In(language);
    return row;
}

// With 5 files renamed and 2 not, the English text is "5 files renamed (2 files could not be
// renamed)". The part in brackets is left out when there are none.
QString Summary(const RenameRun& run, Language language)
{
    QString summary = QString::number(run.Renamed()) + RenamedSuffix.In(language);
    if (run.NotRenamed() > 0)
        summary += QString(" (%1%2)").arg(run.NotRenamed()).arg(NotRenamedSuffix.In(language));
    return summary;
}

void ShowName(QLabel& label, const std::string& folder, const std::string& name)
{
    label.setText(label.fontMetrics().elidedText(ToQString(name), Qt::ElideMiddle, label.width()));
    // The tag makes Qt read the tooltip as rich text, so the path is escaped; a "&" or "<" in it
    // would otherwise be taken for markup.
    label.setToolTip("<nobr>" + ToQString(folder + name).toHtmlEscaped());
}

} // namespace

void Ttovrik::ChooseFolder()
{
    if (const std::optional<QString> folder = platform::BrowseForFolder(this, Translated(TextOrdnerWahl))) {
        quordner->setText(*folder);
        WhileBusy([&] { AddOrdner(ToPath(*folder)); });
    }
}

void Ttovrik::SearchTypedFolder()
{
    const fs::path folder = ToPath(quordner->text());
    if (FolderExists(folder))
        WhileBusy([&] { AddOrdner(folder); });
    else
        messages_.Show(MessageKind::ordnerfalschopen, quordner->text());
}

void Ttovrik::AddDropped(const std::vector<fs::path>& paths)
{
    WhileBusy([&] {
        std::size_t handled = 0;
        for (const fs::path& path : paths) {
            if (FolderExists(path))
                AddOrdner(path);
            else if (FileExists(path))
                add2list(path);
            ShowStatus(FilesLoaded(++handled));
        }
    });
}

void Ttovrik::AddOrdner(const fs::path& folder)
{
    for (const fs::path& file : FindFilesRecursive(folder, filterWindow_->Extensions(), uv->isChecked()))
        if (FileExists(file))
            add2list(file);
}

void Ttovrik::add2list(const fs::path& path)
{
    // The check and the new row both use this form of the path. Looking up the path as it came in
    // could miss a file that is already listed.
    const fs::path file = ListedPathOf(path);
    FileTable& table = qulist->Table();
    if (!table.Contains(file)) {
        table.Add(NewRow(file, CurrentLanguage()));
        ShowStatus(FilesLoaded(table.Count()));
    } else if (!duplicatesSilenced_) {
        // Once the user has answered "OK for all", further duplicates are skipped silently until
        // `WhileBusy` resets the flag.
        duplicatesSilenced_ = messages_.Show(MessageKind::dateischoninliste, ToQString(file.native())) ==
                              MessageAnswer::OkForAll;
    }
}

void Ttovrik::WhileBusy(const std::function<void()>& operation)
{
    const DisabledWindow disabled(*this);
    // Declared after `disabled` and therefore run before it is destroyed: the table is committed
    // and the preview renewed before the window is enabled again. As a guard it also runs when the
    // operation throws.
    const auto finish = qScopeGuard([this] {
        duplicatesSilenced_ = false;
        qulist->Table().Commit();
        // `ShowStatus` leaves it to the pacer when a text appears, so the last one is set here
        // directly.
        StatusBar1->showMessage(status_);
        Vorschau();
        activateWindow();
    });
    pacer_ = {};
    operation();
}

void Ttovrik::ShowStatus(const QString& status)
{
    status_ = status;
    pacer_.Step([this] { StatusBar1->showMessage(status_); });
}

void Ttovrik::UmbenennenClick()
{
    FileTable& table = qulist->Table();
    RenameRun run(Settings(), table.rowCount());
    WhileBusy([&] {
        // The rows keep their places until the operation ends.
        for (int position = 0; position < table.rowCount(); ++position) {
            // A copy, because the old path is still needed after `Replace` has changed the row.
            const fs::path file = table.Row(position).Path;
            const std::optional<RenameResult> result = run.Rename(file, position);
            if (!result)
                continue;
            table.Replace(file, WithResult(table.Row(position), *result, CurrentLanguage()));
            if (previewed_ == file)
                previewed_ = result->Path;
            ShowStatus(Summary(run, CurrentLanguage()));
        }
    });
}

RenameSettings Ttovrik::Settings() const
{
    // Both flags also require `suchenersetzen`, because the scope boxes keep their check marks
    // while they are disabled.
    return {.Mask = ToBytes(maske->currentText()),
            .StartNumber = ToBytes(numstart->currentText()),
            .Search = ToBytes(suchenalt->text()),
            .Replacement = ToBytes(suchenneu->text()),
            .ReplaceInName = suchenersetzen->isChecked() && cb_suchname->isChecked(),
            .ReplaceInExtension = suchenersetzen->isChecked() && cb_suchendung->isChecked()};
}

void Ttovrik::Vorschau()
{
    if (previewed_.empty())
        return;
    const std::vector<fs::path> files = qulist->Table().Paths();
    const auto row = std::ranges::find(files, previewed_);
    // Counted from 0, as in `UmbenennenClick`: the third of ten files is previewed with position 2
    // and count 10. A file that is no longer listed is previewed as if it came first.
    const int position = row == files.end() ? 0 : static_cast<int>(row - files.begin());

    const std::string name = FileNameOf(previewed_);
    ShowName(*vor_orig, FolderOf(previewed_), name);
    ShowName(*vor_out, FolderOf(previewed_),
             RenameName(name, position, qulist->Table().rowCount(), Settings()));
}

void Ttovrik::VorschauSetzen()
{
    // An empty selection leaves the previous file in the preview.
    if (const std::vector<fs::path> selected = qulist->SelectedPaths(); !selected.empty())
        previewed_ = selected.front();
    Vorschau();
}

void Ttovrik::resizeEvent(QResizeEvent* /*event*/)
{
    // `ShowName` shortens the names to the width of the labels, so they have to be cut anew.
    Vorschau();
}

QString Ttovrik::FilesLoaded(std::size_t count) const
{
    return QString::number(count) + Translated(LoadedSuffix);
}

void Ttovrik::ShowCount()
{
    la_anzahl->setText(FilesLoaded(qulist->Table().Count()));
}

} // namespace app
