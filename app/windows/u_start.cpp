/*
 * Shows a splash picture, brings up the main window by timer or click, and keeps the chosen
 * language in the text of a hidden label. `Introduce` has to run before a tick or a click can be
 * handled, as it sets the window they show. `ChooseLanguage` only records a choice, while
 * `Sprache` applies one.
 */
#include "app/windows/u_start.h"

#include "app/logic/FileSearch.h"
#include "app/windows/Application.h"
#include "app/windows/Placement.h"

#include <QIcon>

namespace app {
namespace {

constexpr QSize PictureSize(520, 300);
constexpr std::chrono::milliseconds TickLength(600);
// Counted in ticks of 600 ms: the main window appears after 2.4 s, the splash goes after 3.6 s and
// the timer stops after 4.8 s.
constexpr int TickThatShowsMainWindow = 4;
constexpr int TickThatHidesSplash = 6;
constexpr int LastTick = 8;

constexpr Text LanguageCode{"de", "en"};

} // namespace

Tstart::Tstart()
    : QWidget(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint),
      Form(*this, FileExists("de") ? Language::German : Language::English)
{
    setObjectName("start");
    setWindowTitle(ApplicationTitle);
    setFixedSize(PictureSize);
    for (const auto& [label, picture] : {std::pair{Image1, ":/splash-de.png"}, {en1, ":/splash-en.png"}}) {
        label->setPixmap(QIcon(picture).pixmap(PictureSize));
        label->resize(PictureSize);
    }
    spr->hide();

    Timer1->setObjectName("Timer1");
    Timer1->setInterval(TickLength);
    connect(Timer1, &QTimer::timeout, this, &Tstart::Tick);

    ChooseLanguage(CurrentLanguage());
    Tstart::Sprache(CurrentLanguage());
}

Language Tstart::ChosenLanguage() const
{
    // Any text other than "de" counts as English.
    return spr->text() == LanguageCode.German ? Language::German : Language::English;
}

void Tstart::ChooseLanguage(Language language)
{
    spr->setText(LanguageCode.In(language));
}

void Tstart::Sprache(Language language)
{
    Form::Sprache(language);
    en1->setVisible(language == Language::English);
    TranslateStandardDialogs(language);
}

void Tstart::Introduce(QWidget& mainWindow)
{
    mainWindow_ = &mainWindow;
    CenterOnScreen(*this);
    show();
    Timer1->start();
}

void Tstart::Tick()
{
    ++ticks_;
    if (ticks_ >= TickThatShowsMainWindow)
        mainWindow_->show();
    if (ticks_ >= TickThatHidesSplash)
        hide();
    if (ticks_ >= LastTick)
        Timer1->stop();
}

void Tstart::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    // Stopped first, so that no later tick shows the main window again.
    Timer1->stop();
    mainWindow_->show();
    hide();
}

void Tstart::closeEvent(QCloseEvent* /*event*/)
{
    Timer1->stop();
    QCoreApplication::exit();
}

} // namespace app
