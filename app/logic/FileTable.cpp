/*
 * Holds the rows of a file list as a Qt table model, sorted by one column. Added rows wait in
 * uncommitted_, known to byPath_ but not to the views, until Commit moves them to rows_ and sorts.
 * Every row is a heap object of its own, so the raw pointers in byPath_ survive growth and sorting
 * of the vectors; code that drops rows must bring the map up to date. Replace changes a row in
 * place without telling the views, so a Commit has to follow.
 */
#include "app/logic/FileTable.h"

#include "app/logic/Numbers.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace fs = std::filesystem;

namespace app {
namespace {

/// Rows with equal keys keep their order.
template <class Key>
std::vector<int> OrderOf(const std::vector<Key>& keys, bool descending)
{
    // Holds, for each new place, the index of the row that goes there: the keys 30, 10, 20 give 1,
    // 2, 0 in ascending order.
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Descending swaps the operands instead of reversing the result, which would also turn round
    // the rows with equal keys.
    std::ranges::stable_sort(
        order, [&](int a, int b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    return order;
}

} // namespace

Cell NumberCell(std::int64_t number)
{
    return {QString::number(number), number};
}

Cell KilobytesCell(std::int64_t bytes)
{
    constexpr int Decimals = 3;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The cell keeps the exact bytes beside the rounded text, so sizes that look the same still
    // sort correctly.
    return {locale.toString(static_cast<double>(bytes) / BytesPerKilobyte, 'f', Decimals) + " KB", bytes};
}

FileTable::FileTable(std::vector<ColumnKind> columns) : columns_(std::move(columns)), titles_(columns_.size())
{
}

void FileTable::SetTitle(int column, const QString& title)
{
    titles_.at(column) = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void FileTable::SetDecorator(std::function<QVariant(const fs::path&)> decorator)
{
    decorator_ = std::move(decorator);
}

std::vector<fs::path> FileTable::Paths() const
{
    std::vector<fs::path> paths;
    paths.reserve(rows_.size());
    for (const auto& row : rows_)
        paths.push_back(row->Path);
    return paths;
}

void FileTable::Add(FileRow row)
{
    FileRow& added = *uncommitted_.emplace_back(std::make_unique<FileRow>(std::move(row)));
    byPath_.emplace(added.Path.native(), &added);
}

void FileTable::Replace(const fs::path& path, FileRow row)
{
    // Taking the node out allows its key to change. When several rows have the path, only one of
    // them is replaced.
    auto entry = byPath_.extract(path.native());
    if (!entry)
        return;
    // The key is set before the row is moved away, which would leave its path without a dependable
    // value.
    entry.key() = row.Path.native();
    *entry.mapped() = std::move(row);
    byPath_.insert(std::move(entry));
}

void FileTable::Commit()
{
    if (!uncommitted_.empty()) {
        // Qt wants the first and last new row, both inclusive, before the rows change: 3 rows
        // added to 5 are 5 to 7. With nothing to add the last would lie before the first, hence
        // the check.
        beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(uncommitted_.size()) - 1);
        std::ranges::move(std::exchange(uncommitted_, {}), std::back_inserter(rows_));
        endInsertRows();
    }
    // Needed even when nothing was added, since Replace may have changed what the rows sort by.
    Sort();
}

void FileTable::Remove(const std::vector<int>& indexes)
{
    beginResetModel();
    // The rows are only emptied here and erased together afterwards, so the indexes stay right in
    // any order, and one given twice does no harm.
    for (const int index : indexes)
        rows_.at(index).reset();
    std::erase(rows_, nullptr);

    // The map still points to the erased rows, so it is built anew, with the uncommitted rows that
    // Contains and Count include.
    byPath_.clear();
    for (const Rows* rows : {&rows_, &uncommitted_}) {
        for (const auto& row : *rows)
            byPath_.emplace(row->Path.native(), row.get());
    }
    endResetModel();
}

void FileTable::Clear()
{
    beginResetModel();
    byPath_.clear();
    rows_.clear();
    uncommitted_.clear();
    endResetModel();
}

void FileTable::ChooseSortColumn(int column)
{
    // Compares with the former column, so it must precede the assignment. A new column starts
    // ascending; further clicks on it alternate.
    descending_ = column == sortColumn_ && !descending_;
    sortColumn_ = column;
    Sort();
}

std::vector<int> FileTable::SortedIndexes() const
{
    // Makes one key per row up front, so that a collation key is not computed again for each
    // comparison.
    const auto orderBy = [&](auto keyOf) {
        std::vector<decltype(keyOf(Cell()))> keys;
        keys.reserve(rows_.size());
        for (const auto& row : rows_)
            keys.push_back(keyOf(row->Cells.at(sortColumn_)));
        return OrderOf(keys, descending_);
    };
    if (columns_.at(sortColumn_) == ColumnKind::Number)
        return orderBy([](const Cell& cell) { return cell.Number; });

    // The collator of the "C" locale cannot be told to ignore case.
    const QCollator collator;
    return orderBy([&](const Cell& cell) { return collator.sortKey(cell.Shown.toCaseFolded()); });
}

void FileTable::Sort()
{
    const std::vector<int> order = SortedIndexes();
    emit layoutAboutToBeChanged({}, VerticalSortHint);

    Rows sorted;
    // The inverse of the order: 1, 2, 0 gives 2, 0, 1, so former row 0 is now row 2.
    std::vector<int> newIndexOf(order.size());
    for (const int former : order) {
        newIndexOf[former] = static_cast<int>(sorted.size());
        sorted.push_back(std::move(rows_[former]));
    }
    rows_ = std::move(sorted);

    // The selection follows its rows.
    const QModelIndexList before = persistentIndexList();
    // Qt pairs the two lists by position, so the new indexes must follow the order of the old
    // ones.
    QModelIndexList after;
    for (const QModelIndex& cell : before)
        after.push_back(index(newIndexOf[cell.row()], cell.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, VerticalSortHint);
}

int FileTable::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FileTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant FileTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Row(index.row()).Cells.at(index.column()).Shown;
    if (role == Qt::DecorationRole && index.column() == 0 && decorator_)
        return decorator_(Row(index.row()).Path);
    return role == Qt::TextAlignmentRole ? Alignment(index.column()) : QVariant();
}

QVariant FileTable::headerData(int column, Qt::Orientation /*orientation*/, int role) const
{
    if (role == Qt::DisplayRole)
        return titles_.at(column);
    return role == Qt::TextAlignmentRole ? Alignment(column) : QVariant();
}

QVariant FileTable::Alignment(int column) const
{
    const Qt::Alignment side = columns_.at(column) == ColumnKind::Number ? Qt::AlignRight : Qt::AlignLeft;
    return (side | Qt::AlignVCenter).toInt();
}

} // namespace app
