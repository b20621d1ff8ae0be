#pragma once

#include "app/logic/WebAddress.h"

#include <QLabel>

#include <functional>

namespace app {

/// Starts the default browser and does not wait for it.
void OpenInBrowser(const QString& address);

/// A label that looks like a link and can be clicked.
class LinkLabel : public QLabel {
public:
    explicit LinkLabel(QWidget* parent);

    void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
    /// Makes a click open the address that the label shows at that moment.
    void BrowseToCaption(LinkContext context);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_ = [] {};
};

} // namespace app
