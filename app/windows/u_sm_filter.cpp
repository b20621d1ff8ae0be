/*
 * Lets the user choose which image files a folder search takes and whether it enters subfolders.
 * Word lists drive the dialog: each word is the object name of a check box, and for an extension
 * also the text that Filter returns. The constructor creates the boxes, arranges them and then
 * sets the defaults, and from then on the toggled signals keep the boxes in step through alleClick
 * and ApplyGroup. A new extension needs a place in a creation list and in SearchOrder, and a new
 * format also one in Formats and in a column.
 */
#include "app/windows/u_sm_filter.h"

#include "app/windows/Layouts.h"
#include "app/windows/Placement.h"

#include <QGroupBox>

#include <algorithm>

namespace app {
namespace {

constexpr QSize WindowSize(494, 418);

// One line of the dialog. A Name such as "png" is a format and an extension at once, while a name
// such as "cb_jpg" only heads the extensions in Members and never reaches the search.
struct Format {
    const char* Name;
    const char* Caption;
    const char* Members = ""; ///< Of a format with several extensions.
};

constexpr Format Formats[] = {
    {"cb_bitmap", "Windows Bitmap", "bmp dib"},
    {"cb_jpg", "JPEG (Joint Photographic Experts Group)", "jpg jpeg jfif jpe jif"},
    {"cb_tiff", "Tagged Image File Format", "tif tiff"},
    {"cb_photoshop", "Photoshop", "psd pdd"},
    {"cb_jpg2000", "JPEG 2000", "jp2 j2k j2c jpx jpc"},
    {"cb_portable", "Portable Bit/Gray/Pixel/Arbitrary Map", "pbm pgm ppm pam pfm"},
    {"png", "Portable Network Graphics (*.png)"},
    {"mng", "Multiple Network Graphics (*.mng)"},
    {"jng", "JPEG Network Graphics (*.jng)"},
    {"gif", "Graphics Interchange Format (*.gif)"},
    {"ico", "Windows Icon (*.ico)"},
    {"cur", "Windows Cursor (*.cur)"},
    {"dds", "DirectDraw Surface (*.dds)"},
    {"tga", "Truevision Targa (*.tga)"},
    {"pcx", "ZSoft Paintbrush (*.pcx)"},
    {"xpm", "X Window Pixmap (*.xpm)"},
};

// The orders of creation, of the two columns, and of the search.
constexpr auto BeforeTheModes = "jpg bmp cb_bitmap dib cb_jpg jpeg jfif jpe jif";
// Together with the list above it has to create each box that the columns, SearchOrder or a
// format's Members mention, since those find their boxes by name.
constexpr auto AfterTheModes = "png mng jng gif cb_photoshop ico tif cb_tiff tiff psd pdd cur jp2 cb_jpg2000 "
                               "j2k j2c jpx jpc cb_portable pbm pgm ppm pam pfm dds tga pcx xpm";
// Both columns may hold only names from Formats, because FormatColumn uses the result of
// FormatNamed without a check for null.
constexpr auto LeftColumn = "cb_bitmap cb_jpg gif cb_tiff cb_photoshop png mng";
constexpr auto RightColumn = "ico cur cb_jpg2000 cb_portable dds tga pcx xpm jng";
// Holds extensions only, no "cb_" names, as Filter puts a dot before each word and passes it on.
constexpr auto SearchOrder = "bmp jpg dib jpeg jfif jpe jif png mng jng gif ico tif tiff psd pdd cur jp2 j2k "
                             "j2c jpx jpc pbm pgm ppm pam pfm dds tga pcx xpm";

QStringList Words(const char* text)
{
    return QString(text).split(' ', Qt::SkipEmptyParts);
}

/// Nothing for the box of one extension among several.
const Format* FormatNamed(const QString& name)
{
    // For "cb_jpg" or "png" this finds an entry, for "jpeg" it does not.
    const auto* found =
        std::ranges::find_if(Formats, [&](const Format& format) { return name == format.Name; });
    return found == std::end(Formats) ? nullptr : found;
}

} // namespace

Tsm_filter::Tsm_filter(QWidget& mainWindow, Language language)
    : QDialog(&mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint), Form(*this, language)
{
    setObjectName("sm_filter");
    SetTitle({"Filter"});

    AddFormatBoxes(Words(BeforeTheModes));
    alle = Add<QRadioButton>("alle", {"Alle unterstützten Formate", "All supported Formats"});
    auswahl =
        Add<QRadioButton>("auswahl", {"Auswahl folgender Formate:", "Only the selected following Formats:"});
    AddFormatBoxes(Words(AfterTheModes));
    inp_uv = Add<QCheckBox>("inp_uv", {"Auch Unterverzeichnisse durchsuchen", "Search all Subfolders"});
    Arrange();

    // Connected before the default is set, so that setChecked already calls alleClick and brings
    // the format boxes into the matching state. Watching one radio button is enough, since
    // choosing the other one toggles this one too.
    connect(alle, &QRadioButton::toggled, this, &Tsm_filter::alleClick);
    alle->setChecked(true);
    inp_uv->setChecked(true);
    CenterOnScreen(*this);
}

FolderFilter Tsm_filter::Filter() const
{
    FolderFilter filter{.SubFolders = inp_uv->isChecked()};
    // With all formats chosen, the extensions stay as FolderFilter sets them up by itself,
    // whatever the boxes say.
    if (alle->isChecked())
        return filter;

    filter.Extensions.clear();
    // The result follows SearchOrder, not the order of clicks. With "cb_jpg" and "png" ticked and
    // no extension taken out by hand, it is .jpg, .jpeg, .jfif, .jpe, .jif, .png. With nothing
    // ticked the list is empty.
    for (const QString& name : Words(SearchOrder)) {
        if (Find<QCheckBox>(name).isChecked())
            filter.Extensions.push_back('.' + name.toStdString());
    }
    return filter;
}

void Tsm_filter::AddFormatBoxes(const QStringList& names)
{
    for (const QString& name : names) {
        auto* box = Add<QCheckBox>(name);
        const Format* format = FormatNamed(name);
        // A box outside Formats is labelled by its extension, so "jpeg" reads "*.jpeg".
        box->setText(format ? format->Caption : "*." + name);
        if (format)
            connect(box, &QCheckBox::toggled, this, [this, name] { ApplyGroup(name); });
    }
}

QLayout* Tsm_filter::FormatColumn(const QStringList& names)
{
    constexpr int MembersInARow = 3;
    QVBoxLayout* column = Column({});
    for (const QString& name : names) {
        column->addWidget(&Find<QCheckBox>(name));
        const QStringList members = Words(FormatNamed(name)->Members);
        if (members.empty())
            continue;

        auto* grid = new QGridLayout;
        // The five JPEG extensions fill row 0 with jpg, jpeg and jfif, and row 1 with jpe and jif.
        for (int i = 0; i < members.size(); ++i)
            grid->addWidget(&Find<QCheckBox>(members[i]), i / MembersInARow, i % MembersInARow);
        for (int i = 0; i < MembersInARow; ++i)
            grid->setColumnStretch(i, 1);
        column->addLayout(Indented(grid));
    }
    column->addStretch();
    return column;
}

void Tsm_filter::Arrange()
{
    auto* formats = Add<QGroupBox>("GroupBox1", {"Formate", "Formats"});
    formats->setLayout(Column(
        {alle, auswahl, Indented(Row({FormatColumn(Words(LeftColumn)), FormatColumn(Words(RightColumn))}))}));
    auto* style = Add<QGroupBox>("GroupBox2", {"Suchstil", "Searching Style"});
    style->setLayout(Column({inp_uv}));

    auto* ok = AddOkButton("Button1");
    SetFixedContent(*this, Column({formats, style, Row({Stretch(), ok})}), WindowSize);
}

// Runs whenever the choice between all and selected formats changes, in either direction. Ticks on
// the format boxes survive the change, and the extensions are set from them anew.
void Tsm_filter::alleClick()
{
    for (const Format& format : Formats) {
        Find<QCheckBox>(format.Name).setEnabled(!alle->isChecked());
        ApplyGroup(format.Name);
    }
}

void Tsm_filter::ApplyGroup(const QString& name)
{
    const bool isChosen = Find<QCheckBox>(name).isChecked();
    for (const QString& member : Words(FormatNamed(name)->Members)) {
        // Extensions listed in Members have no handler of their own, so setting them here does not
        // lead back into this method. While the format is ticked, the user can still take out
        // single extensions.
        Find<QCheckBox>(member).setChecked(isChosen);
        Find<QCheckBox>(member).setEnabled(isChosen);
    }
}

} // namespace app
