// Where windows stand on the screen.
#pragma once

#include <QWidget>

namespace app {

void CenterOnScreen(QWidget& window);
/// From now on the window centres itself on its owner whenever it is shown or activated.
void KeepCenteredOnOwner(QWidget& window);
/// For a window that is not modal. It stays on top of the others, but yields to a dialog that blocks it.
void KeepOnTop(QWidget& window);
/// Shows a window that is not modal, or brings it forward when it is open already.
void ShowInFront(QWidget& window);

} // namespace app
