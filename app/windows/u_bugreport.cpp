#include "app/windows/u_bugreport.h"

#include "app/windows/Layouts.h"
#include "app/windows/Links.h"
#include "app/windows/Placement.h"

namespace app {
namespace {

constexpr QSize GermanSize(330, 368);
constexpr QSize EnglishSize(312, 346);
constexpr int ParagraphGap = 12;

constexpr Text Invitation{
    "wir sind stets darum bemüht, Ihnen die bestmögliche Software anzubieten. Deswegen werden unsere "
    "Anwendungen regelmäßig verbessert und erweitert. Sollte Ihnen dennoch ein Fehler in der Software "
    "aufgefallen sein oder Sie eine Verbesserung oder Erweiterung vorschlagen möchten, können Sie dies "
    "jederzeit auf der folgenden Internetseite tun:",
    "we are constantly striving to offer you the best software possible. Therefore, our applications are "
    "frequently updated and expanded. If you have noticed an error in the software or want to suggest any "
    "improvements or extensions, you can always do that on the following website:"};

constexpr Text AboutAnswers{
    "Wenn Sie es wünschen, geben Sie auch Ihre E-Mail Adresse an (dies ist selbstverständlich freiwillig). "
    "Dann antworten wir Ihnen und Sie können schnellstmöglich von der Änderung oder der Verbesserung der "
    "Software profitieren.",
    "If you wish, you also enter your e-mail address (of course, this is voluntary). Then we will answer "
    "you and you can quickly benefit from the modification or improvement of the software."};

} // namespace

ReportWindow::ReportWindow(QWidget& mainWindow, Language language, QSize leastSize)
    : QDialog(&mainWindow, Qt::Tool), Form(*this, language)
{
    SetTitle({"Fehler oder Verbesserung melden", "Report Bug or Improvement"});
    KeepOnTop(*this);

    auto* greeting = Add<QLabel>("Label1", {"Sehr geehrter Anwender,", "Dear User,"});
    auto* invitation = Add<QLabel>("Label2", Invitation);
    auto* link = Add<LinkLabel>("Label3");
    auto* aboutAnswers = Add<QLabel>("Label4", AboutAnswers);
    auto* ok = AddOkButton("Button1");

    for (QLabel* paragraph : {invitation, aboutAnswers}) {
        paragraph->setWordWrap(true);
        paragraph->setFixedWidth(WidenedForFont(leastSize.width() - 2 * ParagraphGap, *this));
    }
    link->setText(ShownAddress(WebPage::Support, language));
    link->BrowseToCaption(LinkContext::Report);

    QLayout* content = Column({greeting, invitation, link, aboutAnswers, Stretch(), Row({Stretch(), ok})});
    content->setSpacing(ParagraphGap);
    SetFixedContent(*this, content, leastSize);
    CenterOnScreen(*this);
}

Tbugreport_de::Tbugreport_de(QWidget& mainWindow) : ReportWindow(mainWindow, Language::German, GermanSize)
{
    setObjectName("bugreport_de");
}

Tbugreport_en::Tbugreport_en(QWidget& mainWindow) : ReportWindow(mainWindow, Language::English, EnglishSize)
{
    setObjectName("bugreport_en");
}

} // namespace app
