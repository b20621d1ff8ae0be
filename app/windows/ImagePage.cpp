/*
 * Builds the page that fills the image list and joins the ways into it: the open dialog, the
 * folder browser, a typed folder and a double click in the list. They all go through StartIntake,
 * which ties together the list's table, the main window's filter and this page. ShowMessage,
 * WithProgress and ShowProgress pass questions, work and progress on to the windows that the main
 * window owns, so that window must outlive the page.
 */
#include "app/windows/ImagePage.h"

#include "app/logic/FileSearch.h"
#include "app/logic/Paths.h"
#include "app/logic/Unicode.h"
#include "app/windows/Layouts.h"
#include "app/windows/u_prog.h"
#include "platform/desktop/FileManager.h"
#include "platform/desktop/FolderBrowser.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QMouseEvent>

#include <map>

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr Text TextAnalysieren{"Bilder werden analysiert", "Analyzing Images"};
constexpr Text TextSuchen{"Bilder werden gesucht", "Searching for Images"};
// The leading space parts the word from the number put before it, as in "12 Images analyzed".
constexpr Text TextAnalysiert{" Bilder analysiert", " Images analyzed"};
constexpr Text TextGefunden{" Bilder gefunden", " Images found"};
constexpr Text TextHinzufuegen{" Bilder werden hinzugefügt", " Images added"};
constexpr Text TextBild{" Bild", " Image"};
constexpr Text TextBilder{" Bilder", " Images"};

// The list keeps only a span of this array, which is why it has static storage. The last column
// gets whatever width is left.
constexpr FileColumn Columns[] = {
    {{"Name"}, ColumnKind::Words, 110},
    {{"Typ", "Type"}, ColumnKind::Words, 55},
    {{"Breite", "Width"}, ColumnKind::Number, 50},
    {{"Höhe", "Height"}, ColumnKind::Number, 50},
    {{"Größe", "Filesize"}, ColumnKind::Number, 75},
    {{"Dateipfad", "Filepath"}, ColumnKind::Words, 110},
};

// The dialog filters by the patterns in the parentheses, so both languages must list the same
// ones.
constexpr Text FormatFilters[] = {
    {"Windows Bitmap (*.bmp *.dib)"},
    {"JPEG-Bilder (*.jpg *.jpeg *.jfif *.jpe *.jif)", "JPEG Images (*.jpg *.jpeg *.jfif *.jpe *.jif)"},
    {"Portable Network Graphics (*.png)"},
    {"Multiple Network Graphics (*.mng)"},
    {"JPEG Network Graphics (*.jng)"},
    {"Graphics Interchange Format (*.gif)"},
    {"DirectDraw Surface (*.dds)"},
    {"Truevision Targa Bilder (*.tga)", "Truevision Targa Images (*.tga)"},
    {"Portable Map (*.pbm *.pgm *.ppm *.pam *.pfm)"},
    {"JPEG 2000 (*.jp2 *.j2k *.j2c *.jpx *.jpc)"},
    {"Tagged Image File Format (*.tif *.tiff)"},
    {"Photoshop Bilder (*.psd *.pdd)", "Photoshop Images (*.psd *.pdd)"},
    {"ZSoft Paintbrush Bilder (*.pcx)", "ZSoft Paintbrush Images (*.pcx)"},
    {"X Window Pixmap (*.xpm)"},
    {"Windows Icon (*.ico)"},
    {"Windows Cursor (*.cur)"},
};

QStringList OpenDialogFilters(Language language)
{
    QStringList patterns;
    for (const char* extension : ReadableExtensions)
        patterns.push_back('*' + QString(extension));

    // All patterns together form the first entry, which is the one that the dialog starts with.
    QStringList filters{Text{"Alle lesbaren Dateien", "Any readable Files"}.In(language) + " (" +
                        patterns.join(' ') + ')'};
    for (const Text& filter : FormatFilters)
        filters.push_back(filter.In(language));
    return filters;
}

} // namespace

ImagePage::ImagePage(Tprog& mainWindow, Language language) : Form(*this, language), mainWindow_(mainWindow)
{
    setObjectName("ts_bilder");
    SetUpList();
    Arrange();
    connect(inp_ordner, &QLineEdit::returnPressed, this, &ImagePage::SearchTypedFolder);
    // Comes last: the list's titles and menu captions are still empty, and setting them needs the
    // table that SetUpList has made. The call is qualified because a constructor does not dispatch
    // to derived classes.
    ImagePage::Sprache(language);
}

void ImagePage::Sprache(Language language)
{
    Form::Sprache(language);
    qulist->Sprache(language);
    // The label joins a number and a word, so it is not a bound text and has to be written again.
    ShowCount();
}

Intake ImagePage::StartIntake()
{
    // Made anew for each request, so it takes the filter as it is set at that moment.
    return {qulist->Table(), mainWindow_.Filter().Filter(), *this};
}

void ImagePage::m_datei_openClick()
{
    QFileDialog od(this, Translated({"Öffnen..", "Open.."}), lastOpenedFolder_);
    od.setObjectName("od");
    od.setFileMode(QFileDialog::ExistingFiles);
    // Spelt out, the first filter's patterns would make the dialog wider than the screen.
    od.setOption(QFileDialog::HideNameFilterDetails);
    od.setNameFilters(OpenDialogFilters(CurrentLanguage()));
    if (od.exec() != QDialog::Accepted)
        return;

    // Reached only after the dialog was accepted, so cancelling leaves the starting folder for the
    // next time as it was.
    lastOpenedFolder_ = od.directory().path();
    std::vector<fs::path> files;
    for (const QString& file : od.selectedFiles())
        files.push_back(ToPath(file));
    StartIntake().AddFiles(files);
}

void ImagePage::OrdnerWahlClick()
{
    const QString typed = inp_ordner->text();
    const QString start = IsValidFolderPath(ToBytes(typed)) ? typed : QString();
    // If the browser returns no folder, the typed one is used: with a valid path in the box it is
    // searched all the same, and without one start is empty and nothing happens.
    const QString folder = platform::BrowseForFolder(this, Translated(TextOrdnerWahl), start).value_or(start);
    if (!folder.isEmpty()) {
        inp_ordner->setText(folder);
        StartIntake().AddOrdner(ToPath(folder));
    }
}

void ImagePage::SetUpList()
{
    qulist->Define(Columns,
                   {"Markierte Bilder in die Zwischenablage kopieren", "Copy selected Images to Clipboard"},
                   {"Markierte Bilder aus der Liste löschen", "Delete selected Images from List"});
    qulist->OnCountChange([this] { ShowCount(); });

    // Files of one type share the icon of the first of them.
    qulist->Table().SetDecorator(
        [icons = std::map<QString, QIcon>()](const fs::path& file) mutable -> QVariant {
            // try_emplace leaves an existing entry alone, so the system is asked for an icon once
            // per type. The map lives inside the lambda and lasts as long as the decorator does.
            const auto [icon, isNew] = icons.try_emplace(TypeOf(file));
            if (isNew)
                icon->second = platform::GetSystemIcon(file);
            return icon->second;
        });

    // The view's own signal stays silent below the last row.
    Intercept(*qulist->viewport(), [this](const QEvent& event) {
        // Mouse events of a scrolling view arrive at its viewport, hence the filter there.
        // Returning false leaves the event to the view.
        if (event.type() != QEvent::MouseButtonDblClick || !isEnabled() ||
            static_cast<const QMouseEvent&>(event).button() != Qt::LeftButton)
            return false;
        m_datei_openClick();
        return true;
    });
}

void ImagePage::Arrange()
{
    // The entries of a braced list are evaluated from left to right, so the buttons join
    // Components in the order in which they are seen.
    Panel1->setLayout(WithoutMargins(Row({
        inp_ordner,
        AddButton("OpenOrdner", {"Ordner Öffnen..", "Open Folder.."}, [this] { OrdnerWahlClick(); }),
        AddButton("BitBtn1", {"Filter.."}, [this] { mainWindow_.Filter().exec(); }),
    })));
    Panel2->setLayout(WithoutMargins(Row({qulist})));
    Panel5->setLayout(WithoutMargins(Row({
        la_bilderanzahl,
        Stretch(),
        AddButton("BitBtn3", {"Markierte entfernen", "Remove Selected"},
                  [this] { qulist->RemoveSelected(); }),
        AddButton("BitBtn2", {"Alle entfernen", "Remove All"}, [this] { qulist->RemoveAll(); }),
    })));

    auto* group =
        Add<QGroupBox>("gb_input", {"Ziehen Sie die Bilder in die Liste oder öffnen Sie einen Ordner",
                                    "Drag and Drop the Images into the List or open a Folder"});
    // The panels begin as children of the page; setting this layout moves them into the group box.
    group->setLayout(Column({Panel1, Panel2, Panel5}));
    setLayout(WithoutMargins(Column({group})));
}

void ImagePage::SearchTypedFolder()
{
    const fs::path folder = ToPath(inp_ordner->text());
    if (FolderExists(folder))
        StartIntake().AddOrdner(folder);
    else
        ShowMessage(MessageKind::ordnerfalschopen, folder);
}

void ImagePage::ShowCount()
{
    const int count = qulist->Table().rowCount();
    // 1 gives "1 Image"; 0 and 2 give "0 Images" and "2 Images".
    la_bilderanzahl->setText(QString::number(count) + Translated(count == 1 ? TextBild : TextBilder));
}

MessageAnswer ImagePage::ShowMessage(MessageKind kind, const fs::path& path)
{
    return mainWindow_.meldungzeigen(kind, ToQString(path.native()));
}

void ImagePage::WithProgress(const std::function<void()>& work)
{
    mainWindow_.Progress().Run(work);
    // After a drop the focus is still with the program that the files came from.
    if (mainWindow_.isEnabled())
        mainWindow_.activateWindow();
}

bool ImagePage::ShowProgress(const IntakeProgress& progress)
{
    using Stage = IntakeProgress::Stage;
    Tsm_bearbeitung& window = mainWindow_.Progress();
    // With 12 of 40 done, a folder search shows "Searching for Images", "40 Images found" and "12
    // Images analyzed". For dropped files the title is "Analyzing Images" and the caption "40
    // Images added".
    window.Show({
        .Title = progress.Now == Stage::SearchingFolder ? TextSuchen : TextAnalysieren,
        .Caption = QString::number(progress.Total) +
                   Translated(progress.Now == Stage::ReadingDropped ? TextHinzufuegen : TextGefunden),
        .Item = QString::number(progress.Done) + Translated(TextAnalysiert),
        .Done = progress.Done,
        .Total = progress.Total,
    });
    // The result is the way back for a cancel: false once the user has asked for it in the
    // progress window.
    return !window.CancelRequested();
}

} // namespace app
