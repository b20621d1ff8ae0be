#pragma once

#include "app/logic/FileTable.h"
#include "app/logic/Language.h"

#include <QMenu>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace app {

struct FileColumn {
    Text Title;
    ColumnKind Kind;
    int Width;
};

/// The list of the main window and of the renaming tool: sorting by a click on a header, removal,
/// and the context menu `popupqulist`.
class FileList : public QTreeView {
public:
    explicit FileList(QWidget* parent);

    /// Call it once, before anything else. The columns must outlive the list. The two texts are the
    /// menu's entries that say what kind of file the list holds.
    void Define(std::span<const FileColumn> columns, const Text& copyCaption, const Text& removeCaption);
    void Sprache(Language language);

    FileTable& Table() { return *table_; }
    const FileTable& Table() const { return *table_; }

    /// In the order of the list.
    std::vector<std::filesystem::path> SelectedPaths() const;
    void RemoveSelected();
    void RemoveAll() { table_->Clear(); }

    /// Called after rows have come or gone.
    void OnCountChange(const std::function<void()>& handler);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::vector<int> SelectedRows() const;
    void AddMenuItem(const QString& name, const Text& caption, std::function<void()> action);
    void WithSelectedFile(void (*action)(QWidget*, const std::filesystem::path&));
    void CopySelected() const;
    void MakeRoomForNumbers();
    void SortBy(int column);

    std::span<const FileColumn> columns_;
    std::unique_ptr<FileTable> table_;
    QMenu* menu_;
    std::vector<std::pair<QAction*, Text>> menuCaptions_;
};

} // namespace app
