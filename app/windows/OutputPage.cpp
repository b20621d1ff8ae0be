/*
 * Lets the user choose between overwriting the sources and saving new images, the latter with a
 * folder, a name pattern and a format. The three combo boxes hold plain text, which Settings hands
 * on as it stands. A change of language translates the keywords in that text and then replaces the
 * suggestions. The constructor depends on its order: controls are arranged, lists filled, and only
 * then defaults picked by index.
 */
#include "app/windows/OutputPage.h"

#include "app/windows/Layouts.h"
#include "platform/desktop/FolderBrowser.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>

namespace app {
namespace {

constexpr Text Keep{"<beibehalten>", "<keep>"};
constexpr Text Custom{"Benutzerdefiniert..", "Custom.."};
constexpr Text Image{"Bild", "Image"};
// Only the first occurrence is translated, unlike the placeholders, which may appear several times
// in a pattern.
constexpr Keyword KeepKeyword{.Spelling = Keep, .FirstOnly = true};

// Custom has to stay last, because LastItemIsCustom goes by position.
constexpr Text FolderItems[] = {Keep, {R"(%ordner%\neu)", R"(%folder%\new)"}, Custom};
constexpr Keyword FolderKeywords[] = {KeepKeyword, {{"%ordner%", "%folder%"}}};
// An index into FolderItems, here the keep entry; it must follow if the rows are reordered.
constexpr int DefaultFolderItem = 0;

constexpr Text NameItems[] = {
    Keep,
    {"%name%-1"},
    {"%name%"},
    {"%0num%"},
    {"%0num%-%abs%"},
    {"%num%"},
    {"%name% (%breite%x%höhe%)", "%name% (%width%x%height%)"},
    Custom,
};
constexpr Keyword NameKeywords[] = {{{"%breite%", "%width%"}}, {{"%höhe%", "%height%"}}, KeepKeyword};
// Counted from 0 in NameItems, so this is "%name%-1".
constexpr int DefaultNameItem = 1;

struct OutputFormat {
    const char* Extension;
    const char* Name;
};

constexpr OutputFormat OutputFormats[] = {
    {"jpg", "JPEG"},      {"png", "PNG"},       {"gif", "GIF"},       {"bmp", "Bitmap"},
    {"dib", "Bitmap"},    {"ico", "Icon"},      {"cur", "Cursor"},    {"psd", "Photoshop"},
    {"pdd", "Photoshop"}, {"tif", "TIFF"},      {"tiff", "TIFF"},     {"jpeg", "JPEG"},
    {"jfif", "JPEG"},     {"jpe", "JPEG"},      {"jif", "JPEG"},      {"mng", "MNG"},
    {"jng", "JNG"},       {"pgm", "PGM"},       {"ppm", "PPM"},       {"pam", "PAM"},
    {"pfm", "PFM"},       {"jp2", "JPEG 2000"}, {"j2k", "JPEG 2000"}, {"j2c", "JPEG 2000"},
    {"jpx", "JPEG 2000"}, {"jpc", "JPEG 2000"}, {"dds", "DDS"},       {"tga", "Targa"},
};
// Translates the end of an entry as well: "*.jpg - JPEG-Bild" becomes "*.jpg - JPEG-Image".
constexpr Keyword FormatKeywords[] = {KeepKeyword, {Image}};

QStringList FormatItems(Language language)
{
    // The keep entry comes first, where SetUpFormatBox expects it at index 0.
    QStringList items{Keep.In(language)};
    for (const OutputFormat& format : OutputFormats)
        items.push_back(QString("*.%1 - %2-%3").arg(format.Extension, format.Name, Image.In(language)));
    return items;
}

} // namespace

OutputPage::OutputPage(Language language) : Form(*this, language)
{
    setObjectName("ts_speichern");
    Arrange();
    // Fills the lists, so it must precede the set-up calls, which select items by index. The call
    // is qualified because a constructor does not dispatch to derived classes.
    OutputPage::Sprache(language);

    SetUpPatternBox(*out_ordner, NotInFolders, DefaultFolderItem);
    // Placed on the inner line edit, which gets the mouse events; key presses go to the combo box,
    // its focus proxy, where FilterTyping listens.
    SelectAllOnDoubleClick(*out_ordner->lineEdit());
    SetUpPatternBox(*out_name, NotInFileNames, DefaultNameItem);
    SetUpFormatBox();

    // Connected before the button is checked, so that this first change already goes through the
    // panel's visibility.
    connect(out_newimage, &QRadioButton::toggled, pa_speichern, &Panel::setVisible);
    out_newimage->setChecked(true);
}

void OutputPage::Sprache(Language language)
{
    Form::Sprache(language);
    // Each text is translated before its items are replaced, so that SetItems can find it among
    // the new ones: "<beibehalten>" becomes "<keep>" and is matched at index 0.
    out_ordner->TranslateText(FolderKeywords, language);
    out_ordner->SetItems(FolderItems, language);
    out_name->TranslateText(NameKeywords, language);
    out_name->SetItems(NameItems, language);
    out_format->TranslateText(FormatKeywords, language);
    out_format->SetItems(FormatItems(language));
}

// Folder, name and format are read even while their panel is hidden, so OverwriteSources has to be
// looked at first.
OutputSettings OutputPage::Settings() const
{
    return {
        .OverwriteSources = out_overwrite->isChecked(),
        .Folder = out_ordner->Value(),
        .Name = out_name->Value(),
        .Format = out_format->Value(),
    };
}

void OutputPage::Arrange()
{
    auto* chooseFolder =
        AddButton("outordnerbt", {"Ordner Wählen..", "Choose Folder.."}, [this] { ChooseFolder(); });
    QHBoxLayout* folder = Row({out_ordner, chooseFolder});
    folder->setStretchFactor(out_ordner, 1);

    pa_speichern->setLayout(Column({Add<QLabel>("Label9", {"Ordner:", "Folder:"}), folder,
                                    Add<QLabel>("Label7", {"Dateiname:", "File Name:"}), out_name,
                                    Add<QLabel>("Label8", {"Dateiformat:", "File Format:"}), out_format}));
    Shade(*pa_speichern);

    auto* group = Add<QGroupBox>(
        "gb_output", {"Wie sollen die Bilder gespeichert werden?", "How shall the Images be saved?"});
    group->setLayout(Column({out_overwrite, out_newimage, Indented(pa_speichern), Stretch()}));
    setLayout(WithoutMargins(Column({group})));
}

// `dropped` is kept as a view by the filter, so its characters must outlive the box; the constants
// passed here do.
void OutputPage::SetUpPatternBox(ComboBox& box, QStringView dropped, int fallbackItem)
{
    box.setCurrentIndex(fallbackItem);
    box.LastItemIsCustom();
    // Looks the item up when it is needed, so the fallback comes in the language shown at that
    // time.
    box.SetFallback([&box, fallbackItem] { return box.itemText(fallbackItem); });
    FilterTyping(box, [&box, dropped](QChar typed) {
        // The keyword stands only alone, so typing starts a new text.
        if (box.currentText() == Keep.German || box.currentText() == Keep.English)
            box.clearEditText();
        return !dropped.contains(typed);
    });
}

/// Its text can be set freely, by a configuration, but the user can only choose.
void OutputPage::SetUpFormatBox()
{
    out_format->setCurrentIndex(0);
    // Blocks typing only; setEditText still works, as TranslateText and SetItems need.
    out_format->lineEdit()->setReadOnly(true);
    Intercept(*out_format->lineEdit(), [this](const QEvent& event) {
        if (event.type() == QEvent::MouseButtonRelease)
            out_format->showPopup();
        // The click is only watched, and the line edit still receives it.
        return false;
    });
}

void OutputPage::ChooseFolder()
{
    // Without a folder in the result, the present text stays. Setting the text this way does not
    // call the box's change handler.
    if (const std::optional<QString> folder = platform::BrowseForFolder(this, Translated(TextOrdnerWahl)))
        out_ordner->setEditText(*folder);
}

} // namespace app
