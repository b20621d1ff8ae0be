// The program's windows, worked as a user would.
#pragma once

#include "app/windows/u_prog.h"
#include "tests/support/Files.h"

#include <QTest>
#include <gmock/gmock.h>

#include <deque>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace app {

/// Answers the modal windows that a test expects, and fails it on any other.
class WindowFixture : public testing::Test {
public:
    WindowFixture();
    ~WindowFixture() override;

protected:
    using Reply = std::function<void(QDialog&)>;

    /// Queues the reply to the next modal window. One that finds no reply waiting fails the test.
    void Expect(Reply reply) { replies_.push_back(std::move(reply)); }
    /// Expects a window that shows the text, and presses its button.
    void Expect(const QString& text, const char* button = "OK");
    /// Expects a standard message box that shows the text.
    void ExpectBox(const QString& text);
    void ExpectFileDialog(const std::filesystem::path& answer);
    /// The text of the message box that the step shows, as the boundary for exceptions shows it.
    QString MessageOf(const std::function<void()>& step);

    support::TempFolder folder;
    support::TempFolder programFolder;

private:
    void ReplyToModalWindow();

    std::deque<Reply> replies_;
    QTimer watch_;
};

class ProgramFixture : public WindowFixture {
public:
    ProgramFixture();
    ~ProgramFixture() override;

protected:
    template <class Control>
    Control& Main(const char* name)
    {
        return prog.Find<Control>(name);
    }

    /// A control of the window with that name.
    template <class Control>
    Control& In(const char* window, const char* name)
    {
        return dynamic_cast<Form&>(*prog.findChild<QDialog*>(window)).Find<Control>(name);
    }

    void Choose(const char* menuItem);
    void Drop(const std::vector<std::filesystem::path>& paths) { DropOn(prog, paths); }
    static void DropOn(QWidget& window, const std::vector<std::filesystem::path>& paths);
    FileList& List() { return Main<FileList>("qulist"); }
    /// Sorts the list by each column both ways, in both languages and in the program's look, and
    /// checks that every title is drawn whole and clear of the sort arrow.
    void ExpectNoSortArrowCoversATitle(FileList& list);

    Tstart start;
    Tprog prog{start, {}, programFolder.Path()};
};

inline constexpr const char* NumbersOnly = "In this box only numerical entries are allowed.";

/// Does what a later start with these parameters would.
void HandOver(std::vector<std::filesystem::path> parameters);

/// Clicks the middle of a column's title.
void ClickHeader(FileList& list, int column);

/// Picks an item from the box's list.
void ChooseItem(QComboBox& box, const QString& item);
/// Types over the box's whole text.
void Retype(QComboBox& box, const char* keys);

} // namespace app
