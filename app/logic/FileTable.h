#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace app {

struct Cell {
    QString Shown;
    std::int64_t Number = 0; ///< What a numeric column sorts by.
};

Cell NumberCell(std::int64_t number);
/// "1.500 KB" for 1536 bytes, with the user's decimal separator.
Cell KilobytesCell(std::int64_t bytes);

struct FileRow {
    std::filesystem::path Path;
    std::vector<Cell> Cells;
};

enum class ColumnKind { Words, Number };

/// The rows of a file list, always sorted by one column. Rows are added and changed in batches: they
/// take their places at `Commit`, so that a long intake costs one sort and not one for every file.
class FileTable : public QAbstractTableModel {
public:
    explicit FileTable(std::vector<ColumnKind> columns);

    void SetTitle(int column, const QString& title);
    /// Supplies the picture in front of a row.
    void SetDecorator(std::function<QVariant(const std::filesystem::path&)> decorator);

    /// `Contains` and `Count` include the rows that are not committed yet; `Paths` and `Row` do not.
    bool Contains(const std::filesystem::path& path) const { return byPath_.contains(path.native()); }
    std::size_t Count() const { return byPath_.size(); }
    std::vector<std::filesystem::path> Paths() const;
    const FileRow& Row(int index) const { return *rows_.at(index); }

    void Add(FileRow row);
    /// Does nothing when no row has the path.
    void Replace(const std::filesystem::path& path, FileRow row);
    void Commit();

    void Remove(const std::vector<int>& indexes);
    void Clear();

    /// What a click on a column's header does: sorts by it, or reverses the order if it sorts already.
    void ChooseSortColumn(int column);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return descending_ ? Qt::DescendingOrder : Qt::AscendingOrder; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int column, Qt::Orientation orientation, int role) const override;

private:
    using Rows = std::vector<std::unique_ptr<FileRow>>;

    std::vector<int> SortedIndexes() const;
    void Sort();
    QVariant Alignment(int column) const;

    std::vector<ColumnKind> columns_;
    std::vector<QString> titles_;
    std::function<QVariant(const std::filesystem::path&)> decorator_;
    Rows rows_;
    Rows uncommitted_;
    /// A path can occur twice: a file may be renamed to the path of a listed file that has vanished.
    std::unordered_multimap<std::string, FileRow*> byPath_;
    int sortColumn_ = 0;
    bool descending_ = false;
};

} // namespace app
