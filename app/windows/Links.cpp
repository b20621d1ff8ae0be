#include "app/windows/Links.h"

#include "app/windows/Inputs.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace app {

void OpenInBrowser(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setForegroundRole(QPalette::Link);
    setCursor(Qt::PointingHandCursor);
    // A click opens the link and leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // The empty room beside the text is not part of the link.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkLabel::BrowseToCaption(LinkContext context)
{
    OnClick([this, context] { OpenInBrowser(AddressWithReferral(text(), context)); });
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Otherwise the window would get the press, and the release with it.
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        onClick_();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        onClick_();
        break;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    PaintFocusFrame(*this);
}

} // namespace app
