/*
 * Shows files as flat rows and keeps the model in table_, the column widths and the captions in
 * step. Define builds the model, connects its signals and fills the context menu, so it has to run
 * before anything that touches table_ or the selection. The Delete key and the menu entries work
 * from SelectedRows, which turns the view's selection ranges into a sorted list of rows;
 * SelectedPaths looks up their paths. A click on a header goes through SortBy to the model, whose
 * answer then moves the sort arrow.
 */
#include "app/windows/FileList.h"

#include "app/logic/FileSearch.h"
#include "app/windows/Layouts.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/FileManager.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr int NarrowestColumn = 25;

} // namespace

FileList::FileList(QWidget* parent) : QTreeView(parent), menu_(new QMenu(this))
{
    menu_->setObjectName("popupqulist");
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view may then measure one row and reuse its height, which is right only while all rows
    // are equally tall.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionMode(ExtendedSelection);
    setTextElideMode(Qt::ElideMiddle);

    header()->setMinimumSectionSize(NarrowestColumn);
    // Keeps the last defined column at the right edge, where the header stretches it. The width
    // code in Define and Sprache skips that column by its index.
    header()->setSectionsMovable(false);
    // The header answers clicks only when its sections are clickable; otherwise SortBy would not
    // run.
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    connect(header(), &QHeaderView::sectionClicked, this, &FileList::SortBy);
}

void FileList::Define(std::span<const FileColumn> columns, const Text& copyCaption, const Text& removeCaption)
{
    columns_ = columns;
    std::vector<ColumnKind> kinds;
    std::ranges::transform(columns, std::back_inserter(kinds), &FileColumn::Kind);
    table_ = std::make_unique<FileTable>(std::move(kinds));
    // This also gives the view its selection model, which SelectedRows and the context menu read.
    setModel(table_.get());
    connect(table_.get(), &FileTable::rowsInserted, this, &FileList::MakeRoomForNumbers);

    for (int column = 0; column < std::ssize(columns); ++column) {
        // The last one stretches over what is left.
        const int width = columns[column].Width;
        // With six columns, 0 to 4 are widened for the font, while 5 keeps its plain width.
        setColumnWidth(column, column + 1 < std::ssize(columns) ? WidenedForFont(width, *this) : width);
    }
    header()->setSortIndicator(table_->SortColumn(), table_->SortOrder());

    AddMenuItem("pop1", {"Übergeordneten Ordner öffnen", "Open corresponding Folder"},
                [this] { WithSelectedFile(platform::ShowInFileManager); });
    AddMenuItem("pop2", {"Dateiinformationen anzeigen", "Show File Information"},
                [this] { WithSelectedFile(platform::ShowFileProperties); });
    AddMenuItem("pop3", copyCaption, [this] { CopySelected(); });
    AddMenuItem("pop4", removeCaption, [this] { RemoveSelected(); });
}

void FileList::Sprache(Language language)
{
    for (int column = 0; column < std::ssize(columns_); ++column) {
        table_->SetTitle(column, columns_[column].Title.In(language));
        // Widths only grow here: a column of 50 whose new title needs 64 becomes 64, and one that
        // the user has pulled to 90 stays at 90.
        if (column + 1 < std::ssize(columns_))
            setColumnWidth(column, std::max(columnWidth(column), header()->sectionSizeHint(column)));
    }
    for (const auto& [item, caption] : menuCaptions_)
        item->setText(caption.In(language));
}

std::vector<fs::path> FileList::SelectedPaths() const
{
    std::vector<fs::path> paths;
    for (const int row : SelectedRows())
        paths.push_back(table_->Row(row).Path);
    return paths;
}

void FileList::RemoveSelected()
{
    table_->Remove(SelectedRows());
}

void FileList::OnCountChange(const std::function<void()>& handler)
{
    // The table must exist by now, so Define comes first. Each connection keeps its own copy of
    // the handler.
    connect(table_.get(), &FileTable::rowsInserted, this, handler);
    connect(table_.get(), &FileTable::modelReset, this, handler);
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    // Other keys go on to the view, which needs them for moving and selecting.
    if (event->key() == Qt::Key_Delete)
        RemoveSelected();
    else
        QTreeView::keyPressEvent(event);
}

void FileList::contextMenuEvent(QContextMenuEvent* event)
{
    if (selectionModel()->hasSelection())
        menu_->popup(event->globalPos());
}

/// Qt's own `selectedRows` searches all selected ranges for every row.
std::vector<int> FileList::SelectedRows() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    // The ranges come in no useful order and may cover a row more than once. Since unique drops
    // only neighbouring duplicates, sorting comes first: 5, 6, 2, 3, 5 becomes 2, 3, 5, 5, 6 and
    // then 2, 3, 5, 6.
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void FileList::AddMenuItem(const QString& name, const Text& caption, std::function<void()> action)
{
    // The caption stays empty until Sprache fills it in from menuCaptions_.
    QAction* item = menu_->addAction(QString(), this, std::move(action));
    item->setObjectName(name);
    menuCaptions_.emplace_back(item, caption);
}

// Acts on the topmost selected row only: with rows 7 and 3 selected, it is the file of row 3.
// Nothing happens if that file is gone from the disk.
void FileList::WithSelectedFile(void (*action)(QWidget*, const fs::path&))
{
    const std::vector<fs::path> selected = SelectedPaths();
    if (!selected.empty() && FileExists(selected.front()))
        action(window(), selected.front());
}

void FileList::CopySelected() const
{
    const std::vector<fs::path> selected = SelectedPaths();
    // A single file must still exist to be copied; two or more are handed over without that check.
    if (selected.size() > 1 || (selected.size() == 1 && FileExists(selected.front())))
        platform::CopyFilesToClipboard(selected);
}

/// A name with its middle left out is still of use; a number is not.
void FileList::MakeRoomForNumbers()
{
    for (int column = 0; column < std::ssize(columns_); ++column) {
        if (columns_[column].Kind == ColumnKind::Number)
            setColumnWidth(column, std::max(columnWidth(column), sizeHintForColumn(column)));
    }
}

void FileList::SortBy(int column)
{
    table_->ChooseSortColumn(column);
    // The table decides on the direction, so the arrow is set from what it reports after the
    // choice.
    header()->setSortIndicator(table_->SortColumn(), table_->SortOrder());
}

} // namespace app
