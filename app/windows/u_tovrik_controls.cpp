/*
 * Builds the renaming window out of four groups above a footer with the status bar and the rename
 * button. The controls that are members exist before the constructor body runs; each group method
 * gives them their starting values, connects them and adds the captions and buttons that no other
 * method needs. Changes to the mask, the start number, the replacement options, the selection or
 * the number of files all lead to `Vorschau`, which does nothing until a file has been selected.
 */
#include "app/windows/u_tovrik.h"

#include "app/windows/FileDrop.h"
#include "app/windows/Layouts.h"
#include "app/windows/Links.h"
#include "app/windows/Placement.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QScreen>

namespace app {
namespace {

constexpr QSize StartingSize(592, 615);
constexpr int RoomForFrame = 50;
constexpr int StartNumberDigits = 5;

// The cells of a row are filled in this order by `NewRow` in u_tovrik.cpp, where the status is
// also addressed by its index, 3. Moving a column here means changing both places.
constexpr FileColumn Columns[] = {
    {{"Name"}, ColumnKind::Words, 150},
    {{"Typ", "Type"}, ColumnKind::Words, 50},
    {{"Größe", "Size"}, ColumnKind::Number, 80},
    {{"Status"}, ColumnKind::Words, 100},
    {{"Dateipfad", "Path"}, ColumnKind::Words, 160},
};

/// Each row holds a caption, and what it is the caption of.
QLayout* Captioned(std::initializer_list<std::pair<QWidget*, QLayout*>> rows)
{
    // Created without a parent; the group box that receives it through `setLayout` becomes its
    // owner.
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [caption, content] : rows) {
        grid->addWidget(caption, row, 0);
        grid->addLayout(content, row++, 1);
    }
    // The second column takes all spare width, so the captions stay narrow and the contents line
    // up.
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

// `Form` is a base class and thus ready when the `Add` calls in the header's member initializers
// run. The filter window is given this window as its parent, so Qt deletes it along with it.
Ttovrik::Ttovrik(Tsm_meldung& messages, Language language)
    : Form(*this, language), messages_(messages), filterWindow_(new Ttovrik_filter(*this, language))
{
    setObjectName("tovrik");
    SetTitle({"Tovrik - Halvorn Media"});

    auto* rename = AddButton("Umbenennen", {"Umbenennen", "Rename"}, [this] { UmbenennenClick(); });
    StatusBar1->setSizeGripEnabled(false);
    QHBoxLayout* footer = Row({StatusBar1, rename});
    footer->setStretchFactor(StatusBar1, 1);
    QVBoxLayout* content = Column({ListGroup(), MaskGroup(), ReplaceGroup(), PreviewGroup(), footer});
    // Index 0 is the group with the list, which alone grows when the window gets higher.
    content->setStretch(0, 1);
    SetContent(*this, content, {StartingSize.width(), 0});

    AcceptDroppedFiles(*this, [this](const auto& paths) { AddDropped(paths); });
    // Comes after the groups, because `ListGroup` has to define the columns of `qulist` first. The
    // class is named since a virtual call in a constructor would not reach a derived class anyway.
    Ttovrik::Sprache(language);
    // With a larger font the list would be left with hardly a row; on a low screen it has to be.
    const int comfortable = std::min(sizeHint().height(), screen()->availableSize().height() - RoomForFrame);
    // With a size hint of 700 and 720 available on the screen, `comfortable` is min(700, 670) =
    // 670, which becomes the height. With a hint of 580 it is 580, and the starting height of 615
    // wins.
    resize(WidenedForFont(StartingSize.width(), *this), std::max(StartingSize.height(), comfortable));
    CenterOnScreen(*this);
}

void Ttovrik::Sprache(Language language)
{
    Form::Sprache(language);
    qulist->Sprache(language);
    // The label joins a number to a translated word, so its text has to be put together again for
    // the new language.
    ShowCount();
}

QWidget* Ttovrik::ListGroup()
{
    qulist->Define(Columns,
                   {"Markierte Dateien in die Zwischenablage kopieren", "Copy selected Files to Clipboard"},
                   {"Markierte Dateien aus der Liste löschen", "Delete selected Files from List"});
    // The number of files and the position of the previewed one both go into its new name, so the
    // preview is renewed along with the count.
    qulist->OnCountChange([this] {
        ShowCount();
        Vorschau();
    });
    connect(qulist->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Ttovrik::VorschauSetzen);
    // `Vorschau` looks up the row of the previewed file each time, so its number follows if the
    // click changes the order.
    connect(qulist->header(), &QHeaderView::sectionClicked, this, &Ttovrik::Vorschau);
    uv->setChecked(true);
    connect(quordner, &QLineEdit::returnPressed, this, &Ttovrik::SearchTypedFolder);

    auto* open = AddButton("OpenOrdner", {"Ordner Öffnen..", "Open Folder.."}, [this] { ChooseFolder(); });
    auto* filter = AddButton("BitBtn1", {"Filter.."}, [this] { filterWindow_->exec(); });
    auto* removeAll = AddButton("BitBtn2", {"Alle Löschen", "Delete All"}, [this] { qulist->RemoveAll(); });
    auto* removeSelected =
        AddButton("BitBtn3", {"Markierte Löschen", "Delete Selected"}, [this] { qulist->RemoveSelected(); });

    auto* group = Add<QGroupBox>(
        "gb_input",
        {"Ziehen Sie die Dateien, die umbenannt werden sollen in diese Liste oder öffnen Sie einen Ordner.",
         "Drag the Files to be renamed to this List or open a Folder."});
    group->setLayout(Column(
        {Row({quordner, open, filter}), uv, qulist, Row({la_anzahl, Stretch(), removeSelected, removeAll})}));
    return group;
}

QWidget* Ttovrik::MaskGroup()
{
    maske->SetItems({"%name%", "%name%1", "%name%%num%", "%0num%", "%0num% %name%", "%0num%-%abs%"});
    // The starting texts are set before the signals are connected further down, so they do not
    // trigger a preview while the window is still being built.
    maske->setEditText("%name%");
    DropCharacters(*maske, NotInFileNames);
    numstart->SetItems({"0", "1"});
    numstart->setEditText("1");
    numstart->setMinimumContentsLength(StartNumberDigits);
    FilterTyping(*numstart, IsDigitOrBackspace);
    // This signal covers typing as well as picking an entry, so one connection per box is enough.
    for (ComboBox* box : {maske, numstart})
        connect(box, &QComboBox::editTextChanged, this, &Ttovrik::Vorschau);

    auto* hint = Add<QLabel>(
        "label3", {"Folgende Konstanten sind verfügbar. Klicken Sie auf eine Konstante, um sie in die Maske "
                   "einzufügen.",
                   "The following Constants are available. Click on a Constant, to copy it to the Mask."});
    auto* name = Add<QLabel>("Label6", {"Der alte Name der Datei", "Old Name of the File"});
    auto* number = Add<QLabel>("Label8", {"Nummerierung beginnend bei:", "Numbering starting with:"});
    auto* padded =
        Add<QLabel>("Label13", {"Nummerierung mit führenden Nullen", "Numbering with Left-Hand-Zeros"});
    auto* count = Add<QLabel>(
        "Label10", {"Absolute Anzahl an Dateien in der Liste", "Total Number of Files in the List"});

    auto* group = Add<QGroupBox>(
        "gb_maske", {"Wählen Sie eine Maske für die betreffenden Dateien", "Choose a Mask for the Files."});
    group->setLayout(Column({maske, hint,
                             Captioned({{AddToken("Label5", "%name%"), Row({name})},
                                        {AddToken("Label7", "%num%"), Row({number, numstart, Stretch()})},
                                        {AddToken("Label12", "%0num%"), Row({padded})},
                                        {AddToken("Label9", "%abs%"), Row({count})}})}));
    return group;
}

QLabel* Ttovrik::AddToken(const QString& name, const char* token)
{
    auto* label = Add<LinkLabel>(name, {token});
    // Only the pointer is captured, so `token` has to outlive the label. The string literals
    // passed by `MaskGroup` do.
    label->OnClick([this, token] {
        // Goes in at the cursor and replaces selected text. The focus then returns to the mask so
        // that the user can type on.
        maske->lineEdit()->insert(token);
        maske->setFocus();
    });
    return label;
}

QWidget* Ttovrik::ReplaceGroup()
{
    cb_suchname->setChecked(true);
    for (QLineEdit* box : {suchenalt, suchenneu}) {
        DropCharacters(*box, NotInFileNames);
        connect(box, &QLineEdit::textChanged, this, &Ttovrik::Vorschau);
    }
    for (QCheckBox* box : {suchenersetzen, cb_suchname, cb_suchendung})
        connect(box, &QCheckBox::toggled, this, &Ttovrik::Vorschau);

    auto* replacement = Add<QLabel>("Label11", {"Ersetzen durch:", "Replace with:"});
    auto* scope = Add<QLabel>("Label16", {"Suchen und Ersetzen in:", "Search and Replace in:"});
    for (QWidget* control : std::initializer_list<QWidget*>{suchenalt, replacement, suchenneu, scope,
                                                            cb_suchname, cb_suchendung}) {
        // Matches `suchenersetzen`, which starts unchecked. From then on its `toggled` signal
        // passes the new state straight to `setEnabled`, so these controls are usable only while
        // it is checked.
        control->setEnabled(false);
        connect(suchenersetzen, &QCheckBox::toggled, control, &QWidget::setEnabled);
    }

    auto* group = Add<QGroupBox>("gb_suchenersetzen",
                                 {"Ersetzen Sie in dem Dateinamen bestimmte Ausdrücke durch andere.",
                                  "Find and Replace Expressions in the Filename."});
    group->setLayout(Captioned({{suchenersetzen, Row({suchenalt, replacement, suchenneu})},
                                {scope, Row({cb_suchname, cb_suchendung, Stretch()})}}));
    return group;
}

QWidget* Ttovrik::PreviewGroup()
{
    for (QLabel* label : {vor_orig, vor_out}) {
        // Stays visible until the first file is selected, because `Vorschau` returns early without
        // one.
        label->setText(R"(C:\abc)");
        // A file may be called "<b>.jpg", and a long name must not widen the window.
        label->setTextFormat(Qt::PlainText);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    auto* group = Add<QGroupBox>("gb_vorschau", {"Vorschau", "Preview"});
    group->setLayout(Captioned({{Add<QLabel>("Label14", {"Alter Name:", "Old Name:"}), Row({vor_orig})},
                                {Add<QLabel>("Label15", {"Neuer Name:", "New Name:"}), Row({vor_out})}}));
    return group;
}

} // namespace app
