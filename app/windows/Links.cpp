#include "app/windows/Links.h"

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

} // namespace app
