#include "tests/app/windows/ProgramFixture.h"

#include "ImageLib/Startup.h"
#include "app/windows/Application.h"
#include "platform/desktop/FileUris.h"
#include "platform/desktop/OneInstanceFunc.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace app {
namespace {

/// The first and the last column of pixels in which two pictures of one size differ.
std::pair<int, int> ColumnsThatDiffer(const QImage& one, const QImage& other)
{
    int first = one.width();
    int last = -1;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

/// The first and the last column of the pixels that a header section's title and its sort arrow ink.
struct Ink {
    int TitleLeft, TitleRight, ArrowLeft, ArrowRight;
};

/// The title's pixels are those that go with it, the arrow's those that go when it is hidden.
Ink InkOfSection(FileList& list, int column)
{
    QHeaderView& header = *list.header();
    const auto section = [&] {
        return header
            .grab({header.sectionViewportPosition(column), 0, header.sectionSize(column), header.height()})
            .toImage();
    };
    const QString title = list.model()->headerData(column, Qt::Horizontal).toString();
    const QImage titled = section();
    list.Table().SetTitle(column, {});
    const QImage arrowOnly = section();
    header.setSortIndicatorShown(false);
    const QImage empty = section();
    header.setSortIndicatorShown(true);
    list.Table().SetTitle(column, title);

    const auto [titleLeft, titleRight] = ColumnsThatDiffer(titled, arrowOnly);
    const auto [arrowLeft, arrowRight] = ColumnsThatDiffer(arrowOnly, empty);
    return {titleLeft, titleRight, arrowLeft, arrowRight};
}

/// Checks that the title of the column by which the list is sorted is drawn whole and clear of the
/// sort arrow. It compares pictures of the section, so the list must have the program's look.
void ExpectTitleBesideSortArrow(FileList& list, int column)
{
    QHeaderView& header = *list.header();
    ASSERT_EQ(header.sortIndicatorSection(), column);
    const Ink drawn = InkOfSection(list, column);

    // Alone, the section stretches over the whole list, and has room for any title.
    const int width = header.sectionSize(column);
    for (int other = 0; other < header.count(); ++other)
        header.setSectionHidden(other, other != column);
    const Ink roomy = InkOfSection(list, column);
    for (int other = 0; other < header.count(); ++other)
        header.showSection(other);
    header.resizeSection(column, width);

    const std::string title = list.model()->headerData(column, Qt::Horizontal).toString().toStdString();
    ASSERT_LE(drawn.ArrowLeft, drawn.ArrowRight) << "no sort arrow beside " << title;
    EXPECT_EQ(drawn.TitleRight - drawn.TitleLeft, roomy.TitleRight - roomy.TitleLeft)
        << title << " is cut short";
    EXPECT_LT(drawn.TitleRight, drawn.ArrowLeft) << "the sort arrow covers " << title;
}

} // namespace

WindowFixture::WindowFixture()
{
    imaging::InitImaging();
    QObject::connect(&watch_, &QTimer::timeout, [this] { ReplyToModalWindow(); });
    watch_.start(1);
}

WindowFixture::~WindowFixture()
{
    EXPECT_EQ(replies_.size(), 0U) << "an expected window did not appear";

    // After the program has been told to end, no dialog waits until the main loop has run once more.
    watch_.stop();
    QTimer::singleShot(0, [] { QApplication::exit(); });
    QApplication::exec();
}

ProgramFixture::ProgramFixture()
{
    prog.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&prog));
}

ProgramFixture::~ProgramFixture()
{
    start.Sprache(Language::English);
}

void ProgramFixture::Choose(const char* menuItem)
{
    prog.findChild<QAction*>(menuItem)->trigger();
}

void ProgramFixture::ExpectNoSortArrowCoversATitle(FileList& list)
{
    list.setStyleSheet(Look);
    for (const char* language : {"m_einst_sprache_english", "m_einst_sprache_deutsch"}) {
        // The switch sizes the columns for the titles in the look that the list now has.
        Choose(language);
        for (int column = 0; column < list.model()->columnCount(); ++column) {
            // The second click turns the arrow round.
            for (int click = 0; click < 2; ++click) {
                ClickHeader(list, column);
                ExpectTitleBesideSortArrow(list, column);
            }
        }
    }
}

void ProgramFixture::DropOn(QWidget& window, const std::vector<std::filesystem::path>& paths)
{
    QByteArray uris;
    for (const std::filesystem::path& path : paths)
        uris += platform::FileUri(path) + "\r\n";
    QMimeData content;
    content.setData(platform::UriListType, uris);

    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter({}, offered, &content, Qt::LeftButton, Qt::ShiftModifier);
    QDropEvent drop({}, offered, &content, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&window, &enter);
    QApplication::sendEvent(&window, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    QApplication::processEvents();
}

void WindowFixture::Expect(const QString& text, const char* button)
{
    Expect([text, button](QDialog& window) {
        QString shown;
        for (const QLabel* label : window.findChildren<QLabel*>())
            shown += label->text() + '\n';
        EXPECT_THAT(shown.toStdString(), testing::HasSubstr(text.toStdString()));

        auto* pressed = window.findChild<QPushButton*>(button);
        ASSERT_TRUE(pressed && pressed->isVisible() && pressed->isEnabled()) << button;
        pressed->click();
    });
}

void WindowFixture::ExpectBox(const QString& text)
{
    Expect([text](QDialog& box) {
        EXPECT_THAT(dynamic_cast<QMessageBox&>(box).text().toStdString(),
                    testing::HasSubstr(text.toStdString()));
    });
}

void WindowFixture::ExpectFileDialog(const std::filesystem::path& answer)
{
    Expect([answer](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(answer.c_str());
        dialog.accept();
    });
}

QString WindowFixture::MessageOf(const std::function<void()>& step)
{
    QString shown;
    Expect([&](QDialog& window) {
        if (const auto* box = qobject_cast<QMessageBox*>(&window))
            shown = box->text();
    });
    ReportingErrors(step);
    return shown;
}

void WindowFixture::ReplyToModalWindow()
{
    auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!window)
        return;

    if (replies_.empty()) {
        ADD_FAILURE() << "unexpected window " << window->objectName().toStdString();
    } else {
        const Reply reply = std::move(replies_.front());
        replies_.pop_front();
        reply(*window);
    }
    if (window->isVisible())
        window->close();
}

void HandOver(std::vector<std::filesystem::path> parameters)
{
    parameters.insert(parameters.begin(), "skalora");
    bool goesOn = true;
    platform::TOneInstanceCheck::Forward(0, platform::QuotedParams(parameters), goesOn);
    EXPECT_FALSE(goesOn);
}

void ClickHeader(FileList& list, int column)
{
    const QHeaderView& header = *list.header();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      {header.sectionViewportPosition(column) + header.sectionSize(column) / 2, 5});
}

void ChooseItem(QComboBox& box, const QString& item)
{
    const int index = box.findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    box.setCurrentIndex(index);
    emit box.activated(index);
}

void Retype(QComboBox& box, const char* keys)
{
    box.lineEdit()->selectAll();
    QTest::keyClicks(&box, keys);
}

} // namespace app
