#include "app/windows/u_sm_bearbeitung.h"

#include "app/windows/Placement.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace app {
namespace {

constexpr int BarHeight = 17;

/// The window manager takes a moment, and no events will run during a search or a large file.
void WaitUntilOnScreen(const QWidget& window)
{
    constexpr std::chrono::milliseconds Patience(200);
    const QDeadlineTimer deadline(Patience);
    while (!window.windowHandle()->isExposed() && !deadline.hasExpired()) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

} // namespace

Tsm_bearbeitung::Tsm_bearbeitung(QWidget& mainWindow, Language language) : NoticeWindow(mainWindow, language)
{
    setObjectName("sm_bearbeitung");
    KeepOnTop(*this);
    Progress->setTextVisible(false);
    Progress->setFixedHeight(BarHeight);
    Arrange(":/progress.png", {Progress}, Row({Abbrechen}));
}

void Tsm_bearbeitung::Run(const std::function<void()>& work)
{
    const DisabledWindow mainWindow(*parentWidget());
    // As a window that the main window owns, this one has just been disabled with it.
    setEnabled(true);

    const auto restore = qScopeGuard([this, outer = state_] {
        state_ = outer;
        Display();
    });
    const QScopedValueRollback running(running_, true);
    const QScopedValueRollback cancelRequested(cancelRequested_, false);
    const QScopedValueRollback pacer(pacer_, Pacer());
    work();
}

void Tsm_bearbeitung::Show(const State& state)
{
    const bool appears = !std::exchange(state_, state);
    pacer_.Step([this] { Display(); });
    if (appears)
        WaitUntilOnScreen(*this);
}

void Tsm_bearbeitung::Display()
{
    if (state_) {
        Label1->setText(Translated(state_->Title));
        Label2->setText(state_->Caption);
        ShowPath(state_->Item, {}, state_->AfterItem);
        // Without a range the bar would swing back and forth.
        Progress->setMaximum(std::max(static_cast<int>(state_->Total), 1));
        Progress->setValue(static_cast<int>(state_->Done));
    }
    setVisible(state_.has_value());
}

} // namespace app
