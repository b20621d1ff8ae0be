#include "app/windows/u_sm_bearbeitung.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>

namespace app {

Tsm_bearbeitung::Tsm_bearbeitung(QWidget& mainWindow, Language language) : NoticeWindow(mainWindow, language)
{
    setObjectName("sm_bearbeitung");
    Progress->setTextVisible(false);
    Progress->setFixedHeight(17);
    connect(Abbrechen, &QPushButton::clicked, this, &Tsm_bearbeitung::reject);
    Arrange(":/progress.png", {Progress}, Row({Abbrechen}));
}

void Tsm_bearbeitung::Run(const std::function<void()>& work)
{
    QWidget& mainWindow = *parentWidget();
    const auto restore = qScopeGuard([&, outer = shown_, wasEnabled = mainWindow.isEnabled(),
                                      focused = QPointer(mainWindow.focusWidget())] {
        Display(outer);
        mainWindow.setEnabled(wasEnabled);
        if (wasEnabled && focused)
            focused->setFocus();
    });
    const QScopedValueRollback running(running_, true);
    const QScopedValueRollback cancelRequested(cancelRequested_, false);

    mainWindow.setEnabled(false);
    // As a window that the main window owns, this one has just been disabled with it.
    setEnabled(true);
    work();
}

void Tsm_bearbeitung::Show(const State& state)
{
    Display(state);
    QCoreApplication::processEvents();
}

void Tsm_bearbeitung::Display(const std::optional<State>& state)
{
    shown_ = state;
    if (state) {
        Label1->setText(state->Title);
        Label2->setText(state->Caption);
        ShowPath(state->Item, {}, state->AfterItem);
        // Without a range the bar would swing back and forth.
        Progress->setMaximum(std::max(static_cast<int>(state->Total), 1));
        Progress->setValue(static_cast<int>(state->Done));
    }
    setVisible(state.has_value());
}

} // namespace app
