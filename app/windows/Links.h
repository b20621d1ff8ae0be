#pragma once

#include "app/logic/WebAddress.h"

#include <QLabel>

#include <functional>

namespace app {

/// Starts the default browser and does not wait for it.
void OpenInBrowser(const QString& address);

/// A label that looks like a link and can be clicked, or reached with the Tab key and pressed with
/// the space bar or Enter.
class LinkLabel : public QLabel {
public:
    explicit LinkLabel(QWidget* parent);

    void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
    /// Makes a click open the address that the label shows at that moment.
    void BrowseToCaption(LinkContext context);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onClick_ = [] {};
};

} // namespace app
