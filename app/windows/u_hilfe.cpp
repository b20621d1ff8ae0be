/*
 * Builds a help window with two tabs, the help and the licence, in a language that the derived
 * class fixes at construction. The tabs come from the member initializers in the header, which
 * call AddPage, so they exist before the constructor body adds the picture and the buttons.
 * ShowHelp and ShowLicence select a tab before the window comes to the front, and the two buttons
 * step through the tabs in a circle.
 */
#include "app/windows/u_hilfe.h"

#include "app/windows/HelpTexts.h"
#include "app/windows/Layouts.h"
#include "app/windows/Links.h"
#include "app/windows/Placement.h"

#include <QScrollArea>
#include <QWindow>

namespace app {
namespace {

constexpr QSize GermanSize(543, 588);
constexpr QSize EnglishSize(543, 590);
constexpr int PictureSize = 32;
constexpr double TitleScale = 1.6;
constexpr double SectionScale = 1.2;

// These are object names, not captions. Translated picks the pair for the window's language, such
// as btide1 and btide2 in German.
constexpr Text BackButtonName{"btide1", "btien1"};
constexpr Text NextButtonName{"btide2", "btien2"};

} // namespace

HelpWindow::HelpWindow(QWidget& mainWindow, Language language, QSize leastSize)
    : QDialog(&mainWindow, Qt::Tool), Form(*this, language)
{
    SetTitle({"Skalora"});
    KeepOnTop(*this);

    auto* picture = Add<QLabel>("Image2");
    picture->setPixmap(windowIcon().pixmap(PictureSize));
    auto* back = AddButton(Translated(BackButtonName), {"<< zurück", "<< back"}, [this] { StepPage(-1); });
    auto* next = AddButton(Translated(NextButtonName), {"weiter >>", "next >>"}, [this] { StepPage(1); });
    next->setDefault(true);

    SetContent(*this, Column({pc, Row({picture, Stretch(), back, next})}), leastSize);
    resize(WidenedForFont(leastSize.width(), *this), leastSize.height());
    CenterOnScreen(*this);
}

void HelpWindow::ShowHelp()
{
    pc->setCurrentWidget(pc_hilfe);
    ShowInFront(*this);
}

void HelpWindow::ShowLicence()
{
    pc->setCurrentWidget(pc_lizenz);
    ShowInFront(*this);
}

// A press gets here when the widget under the pointer leaves it unhandled, as a plain label does.
// The window system then does the dragging.
void HelpWindow::mousePressEvent(QMouseEvent* /*event*/)
{
    windowHandle()->startSystemMove();
}

QLayout* HelpWindow::HelpPage()
{
    return Column({AddParagraphs(Introduction), AddHeading({"Ihre Anliegen", "Your Concerns"}, SectionScale),
                   LinkRow({"Fehler und Wünsche:", "Bugs and wishes:"}, WebPage::Support),
                   LinkRow({"Neuigkeiten:", "News:"}, WebPage::Home),
                   LinkRow({"Fragen:", "Questions:"}, WebPage::Portal)});
}

QLayout* HelpWindow::LicencePage()
{
    return Column({AddParagraphs(LicenceTerms), AddParagraphs(Libraries),
                   LinkRow({"Lizenzbedingungen:", "Licence terms:"}, WebPage::Licence)});
}

QWidget* HelpWindow::AddPage(const QString& name, const Text& title, QLayout* content)
{
    auto* page = Add<QScrollArea>(name);
    auto* sheet = new QWidget(page);
    // Setting the layout also makes the labels, which were created as children of the window,
    // children of the sheet.
    sheet->setLayout(Column({AddHeading(title, TitleScale), content, Stretch()}));
    page->setWidget(sheet);
    // The sheet follows the width of the view, so the wrapped paragraphs break anew when the
    // window is resized.
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setBackgroundRole(QPalette::Base);
    pc->addTab(page, Translated(title));
    return page;
}

QLabel* HelpWindow::AddHeading(const Text& text, double scale)
{
    auto* heading = new QLabel(Translated(text), this);
    Emphasize(*heading, scale);
    return heading;
}

QLabel* HelpWindow::AddParagraphs(const Text& text)
{
    auto* paragraphs = new QLabel(Translated(text), this);
    paragraphs->setWordWrap(true);
    return paragraphs;
}

QLayout* HelpWindow::LinkRow(const Text& purpose, WebPage page)
{
    auto* link = new LinkLabel(this);
    link->setText(ShownAddress(page, CurrentLanguage()));
    link->BrowseToCaption(LinkContext::Help);
    if (page == WebPage::Portal)
        link->OnClick([link] { OpenInBrowser(AddressWithoutReferral(link->text())); });
    return Row({new QLabel(Translated(purpose), this), link, Stretch()});
}

void HelpWindow::StepPage(int step)
{
    // Adding count() keeps the sum from going negative: with two tabs, back from 0 gives (0 - 1 +
    // 2) % 2 = 1, and next from 1 gives (1 + 1 + 2) % 2 = 0.
    pc->setCurrentIndex((pc->currentIndex() + step + pc->count()) % pc->count());
}

Thilfe::Thilfe(QWidget& mainWindow) : HelpWindow(mainWindow, Language::German, GermanSize)
{
    setObjectName("hilfe");
}

Thilfe_en::Thilfe_en(QWidget& mainWindow) : HelpWindow(mainWindow, Language::English, EnglishSize)
{
    setObjectName("hilfe_en");
}

} // namespace app
