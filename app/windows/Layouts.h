// Arranging controls in a window, and setting them off.
#pragma once

#include "app/logic/Paths.h"

#include <QBoxLayout>
#include <QWidget>

#include <initializer_list>
#include <variant>

namespace app {

/// The room that is left over in a row or a column.
struct Stretch {};

using LayoutItem = std::variant<QWidget*, QLayout*, Stretch>;

/// Both are without margins when they are nested; the parent that takes them owns them.
QHBoxLayout* Row(std::initializer_list<LayoutItem> items);
QVBoxLayout* Column(std::initializer_list<LayoutItem> items);

QLayout* WithoutMargins(QLayout* layout);
/// Sets off what belongs to the radio button or check box above it.
QLayout* Indented(const LayoutItem& item);

/// Gives the window the content, and at least that size; it is larger when its texts need more.
/// The Tab key follows the layout, not the order of creation, which configurations dictate.
void SetContent(QWidget& window, QLayout* content, QSize leastSize);
/// The same for a window that the user cannot resize.
void SetFixedContent(QWidget& window, QLayout* content, QSize leastSize);

/// Our widths are meant for a narrow font; with a wider one, they grow so that as much text fits.
int WidenedForFont(int width, const QWidget& widget);
/// Measures texts in the widget's font.
TextWidth TextWidthIn(const QWidget& widget);

/// Makes the text bold, and larger by the factor.
void Emphasize(QWidget& label, double scale = 1);
/// Makes the panel a shade darker than a button's face.
void Shade(QWidget& panel);

} // namespace app
