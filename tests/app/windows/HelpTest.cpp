/*
 * Checks that the help and report windows open in the right language and on the right page, and
 * that clicked links hand over the expected addresses. The first test reads the current tab of
 * each window. The second routes https addresses to a local object and compares the whole
 * collection at the end.
 */
#include "tests/app/windows/ProgramFixture.h"

#include <QDesktopServices>
#include <QScopeGuard>
#include <QTextBrowser>

namespace app {
namespace {

using Help = ProgramFixture;

TEST_F(Help, OpensTheWindowsOfTheLanguageOnTheRightPage)
{
    const auto shownPage = [this](const char* window) {
        // A child counts as visible only when its window is, so the tab widget also tells whether
        // the window is open.
        const auto& pages = In<QTabWidget>(window, "pc");
        return pages.isVisible() ? pages.currentWidget()->objectName() : "hidden";
    };
    Choose("m_einst_sprache_deutsch");
    QTest::keyClick(&prog, Qt::Key_F1);
    EXPECT_EQ(shownPage("hilfe"), "pc_hilfe");
    EXPECT_EQ(shownPage("hilfe_en"), "hidden");

    // The English window opens from this item although the program is in German.
    Choose("m_info_en_licence");
    EXPECT_EQ(shownPage("hilfe_en"), "pc_lizenz");
    In<QPushButton>("hilfe_en", "btien2").click();
    EXPECT_EQ(shownPage("hilfe_en"), "pc_hilfe");
    In<QPushButton>("hilfe_en", "btien1").click();
    EXPECT_EQ(shownPage("hilfe_en"), "pc_lizenz");

    Choose("m_bug");
    EXPECT_TRUE(prog.findChild<QDialog*>("bugreport_de")->isVisible());
    EXPECT_FALSE(prog.findChild<QDialog*>("bugreport_en")->isVisible());
}

TEST_F(Help, LinksTellTheSiteWhereTheyWereClicked)
{
    // Any object with a signal that takes an address can stand in for the browser.
    QTextBrowser browser;
    QStringList visited;
    QObject::connect(&browser, &QTextBrowser::anchorClicked,
                     [&](const QUrl& url) { visited << url.toString(); });
    // The handler holds for the whole process, and Qt calls it by its name.
    QDesktopServices::setUrlHandler("https", &browser, "anchorClicked");
    // Declared after browser, so it runs first and the handler is gone before the object it points
    // to.
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });

    const QList<QAction*> items = prog.findChild<QMenu*>("m_info_de")->actions();
    // Counted from the end, so an item added there shifts the choice.
    items.at(items.size() - 3)->trigger();
    items.back()->trigger();
    for (QLabel* link : {&Main<QLabel>("laspenden"), &In<QLabel>("bugreport_en", "Label3"),
                         &In<QLabel>("einstshortcuts", "Label70")})
        QTest::mouseClick(link, Qt::LeftButton);
    for (QLabel* label : prog.findChild<QDialog*>("hilfe_en")->findChildren<QLabel*>())
        if (label->text().endsWith("/licence") || label->text().contains("/portal/"))
            QTest::mouseClick(label, Qt::LeftButton);

    // Seven clicks give seven addresses: two from the menu, three from single labels, two from the
    // help window. Their order is free, but the portal address must come twice.
    EXPECT_THAT(visited,
                testing::UnorderedElementsAre("https://www.de.example.com/skalora-hilfe&rf=skm",
                                              "https://www.questions.example.com/portal/hvn-media-software",
                                              "https://www.example.com/skalora&rf=sks",
                                              "https://www.example.com/support&rf=skr",
                                              "https://www.example.com/shortcuts&rf=skr",
                                              "https://www.questions.example.com/portal/hvn-media-software",
                                              "https://www.example.com/licence&rf=skh"));
}

} // namespace
} // namespace app
