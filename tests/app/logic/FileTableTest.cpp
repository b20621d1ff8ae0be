/*
 * Checks that a file table sorts, finds and changes its rows, and that a size is shown by the
 * rules of the locale. The fixture adds three rows and commits them, so its tests start from the
 * order a, b, C. A test that edits the rows commits again before it reads their order.
 */
#include "app/logic/FileTable.h"

#include <QLocale>
#include <QScopeGuard>
#include <gmock/gmock.h>

namespace app {
namespace {

using testing::ElementsAre;

FileRow RowOf(const char* name, int number)
{
    return {name, {{name}, NumberCell(number)}};
}

class SortedTable : public testing::Test {
protected:
    SortedTable()
    {
        for (const FileRow& row : {RowOf("b", 99), RowOf("C", 5), RowOf("a", 100)})
            table.Add(row);
        table.Commit();
    }

    FileTable table{{ColumnKind::Words, ColumnKind::Number}};
};

TEST_F(SortedTable, ASecondChoiceOfAColumnReversesIt)
{
    EXPECT_THAT(table.Paths(), ElementsAre("a", "b", "C"));
    const QPersistentModelIndex selected = table.index(0, 0);

    table.ChooseSortColumn(0);
    EXPECT_THAT(table.Paths(), ElementsAre("C", "b", "a"));
    // The persistent index follows its row: a moves from the first place to the last.
    EXPECT_EQ(selected.row(), 2);
    // By number the order is 5, 99, 100, thus C, b, a. Compared as text, 100 would come first.
    table.ChooseSortColumn(1);
    EXPECT_THAT(table.Paths(), ElementsAre("C", "b", "a"));
    table.ChooseSortColumn(1);
    EXPECT_THAT(table.Paths(), ElementsAre("a", "b", "C"));
}

TEST_F(SortedTable, KnowsItsPathsThroughEveryChange)
{
    table.Add(RowOf("A1", 0));
    EXPECT_TRUE(table.Contains("A1"));
    EXPECT_FALSE(table.Contains("a1"));

    table.Replace("a", RowOf("z", 0));
    // Index 1 means b, by its place in a, b, C.
    table.Remove({1});
    table.Commit();
    EXPECT_THAT(table.Paths(), ElementsAre("A1", "C", "z"));
    EXPECT_TRUE(table.Contains("A1") && table.Contains("z"));
    EXPECT_FALSE(table.Contains("a") || table.Contains("b"));
}

TEST(KilobytesCell, UsesTheDecimalSeparatorOfTheLocale)
{
    // The default locale belongs to the whole process, so the tests that follow need the former
    // one back.
    const auto restore = qScopeGuard([former = QLocale()] { QLocale::setDefault(former); });
    QLocale::setDefault(QLocale::German);
    EXPECT_EQ(KilobytesCell(2048 * 1024 + 512).Shown.toStdString(), "2048,500 KB");
}

} // namespace
} // namespace app
