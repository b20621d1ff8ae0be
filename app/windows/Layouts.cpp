/*
 * Turns lists of widgets, layouts and stretches into nested box layouts, and hangs the finished
 * tree in a window. SetContent also derives the Tab order by walking that tree once, so it belongs
 * after everything has been placed; a control added later gets no place in the order. The
 * remaining helpers read a widget's font or palette when called and do not follow later changes.
 */
#include "app/windows/Layouts.h"

#include <QGridLayout>

#include <algorithm>

namespace app {
namespace {

template <class Box>
Box* Fill(Box* box, std::initializer_list<LayoutItem> items)
{
    for (const LayoutItem& item : items) {
        if (const auto* widget = std::get_if<QWidget*>(&item))
            box->addWidget(*widget);
        else if (const auto* layout = std::get_if<QLayout*>(&item))
            box->addLayout(*layout);
        else
            box->addStretch();
    }
    return box;
}

// Declared ahead because the two overloads call each other: widgets contain layouts, and layouts
// contain widgets.
void CollectTabStops(const QLayout& layout, std::vector<QWidget*>& stops);

void CollectTabStops(QWidget& widget, std::vector<QWidget*>& stops)
{
    // A widget with a focus proxy passes its focus on and is no stop of its own. The line edit in
    // an editable combo box is one: the combo box is the stop.
    if ((widget.focusPolicy() & Qt::TabFocus) != 0 && !widget.focusProxy())
        stops.push_back(&widget);
    if (widget.layout()) {
        CollectTabStops(*widget.layout(), stops);
        return;
    }
    // A page control arranges its tab bar and its pages without a layout. Its tabs stand above the
    // pages, so they come first, although the pages are made first.
    QList<QWidget*> children = widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Stable, so that the pages keep their order among themselves.
    std::ranges::stable_partition(children, [](const QWidget* child) { return child->inherits("QTabBar"); });
    for (QWidget* child : children) {
        // A child that is a window, such as an owned dialog, has its own Tab order.
        if (!child->isWindow())
            CollectTabStops(*child, stops);
    }
}

void CollectTabStops(const QLayout& layout, std::vector<QWidget*>& stops)
{
    // A stretch is neither widget nor layout and is passed over.
    for (int i = 0; i < layout.count(); ++i) {
        if (QWidget* widget = layout.itemAt(i)->widget())
            CollectTabStops(*widget, stops);
        else if (const QLayout* inner = layout.itemAt(i)->layout())
            CollectTabStops(*inner, stops);
    }
}

void TabInLayoutOrder(QWidget& window)
{
    std::vector<QWidget*> stops;
    CollectTabStops(window, stops);
    // Links neighbours from front to back: stops A, B, C give A-B, then B-C. With fewer than two
    // stops nothing is linked.
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

} // namespace

QHBoxLayout* Row(std::initializer_list<LayoutItem> items)
{
    return Fill(new QHBoxLayout, items);
}

QVBoxLayout* Column(std::initializer_list<LayoutItem> items)
{
    return Fill(new QVBoxLayout, items);
}

QLayout* WithoutMargins(QLayout* layout)
{
    layout->setContentsMargins({});
    return layout;
}

QLayout* Indented(const LayoutItem& item)
{
    constexpr int Indent = 20;
    QLayout* layout = Column({item});
    layout->setContentsMargins(Indent, 0, 0, 0);
    return layout;
}

void SetContent(QWidget& window, QLayout* content, QSize leastSize)
{
    // A minimum size on the window itself would replace the one that its texts need.
    constexpr int Margin = 12;
    auto* frame = new QGridLayout(&window);
    frame->setContentsMargins(Margin, Margin, Margin, Margin);
    // The margins lie outside the cell, so they are taken off here: a least width of 481 leaves
    // 457 for the column, and 481 again with both margins.
    frame->setColumnMinimumWidth(0, leastSize.width() - 2 * Margin);
    frame->setRowMinimumHeight(0, leastSize.height() - 2 * Margin);
    frame->addLayout(content, 0, 0);
    TabInLayoutOrder(window);
}

void SetFixedContent(QWidget& window, QLayout* content, QSize leastSize)
{
    SetContent(window, content, leastSize);
    // The layout now dictates the window's size, so the window also grows or shrinks when its
    // texts change later.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

int WidenedForFont(int width, const QWidget& widget)
{
    constexpr int NarrowDigitWidth = 6;
    // Multiplies before dividing, to keep the fraction. A width of 100 with digits 8 pixels wide
    // becomes 133; with digits 5 pixels wide it would be 83, so it stays 100.
    return std::max(width, width * widget.fontMetrics().horizontalAdvance('0') / NarrowDigitWidth);
}

TextWidth TextWidthIn(const QWidget& widget)
{
    // Holds a copy of the metrics, so the function stays valid without the widget but keeps
    // measuring in the font of this moment.
    return [metrics = widget.fontMetrics()](const QString& text) { return metrics.horizontalAdvance(text); };
}

void Emphasize(QWidget& label, double scale)
{
    QFont font = label.font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(true);
    label.setFont(font);
}

void Shade(QWidget& panel)
{
    constexpr int Step = 5;
    const auto darker = [](int channel) { return std::max(channel - Step, 0); };
    QPalette palette = panel.palette();
    // Starts from the button colour and changes only the window colour, so calling this twice does
    // not darken twice. A channel of 240 becomes 235, and one of 3 stops at 0.
    const QColor face = palette.color(QPalette::Button);
    palette.setColor(QPalette::Window, QColor(darker(face.red()), darker(face.green()), darker(face.blue())));
    panel.setPalette(palette);
    // Without this, a child widget lets its parent's background show through and the new colour
    // would not be seen.
    panel.setAutoFillBackground(true);
}

} // namespace app
