#include "app/windows/Placement.h"

#include "app/windows/Inputs.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWindow>

namespace app {

void CenterOnScreen(QWidget& window)
{
    if (window.layout())
        window.layout()->activate();
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
}

void KeepCenteredOnOwner(QWidget& window)
{
    Intercept(window, [&window](const QEvent& event) {
        if (event.type() == QEvent::Show || event.type() == QEvent::WindowActivate) {
            const QWidget& owner = *window.parentWidget();
            window.move(owner.x() + (owner.width() - window.width()) / 2,
                        owner.y() + (owner.height() - window.height()) / 2);
        }
        return false;
    });
}

void KeepOnTop(QWidget& window)
{
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Otherwise it could hide the dialog, and the program would seem to hang.
    Intercept(window, [&window](const QEvent& event) {
        const bool isBlocked = event.type() == QEvent::WindowBlocked;
        // Not through the widget, which would hide itself.
        if (QWindow* shown = window.windowHandle();
            shown && (isBlocked || event.type() == QEvent::WindowUnblocked))
            shown->setFlag(Qt::WindowStaysOnTopHint, !isBlocked);
        return false;
    });
}

void ShowInFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace app
