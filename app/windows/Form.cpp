/*
 * Keeps two lists for a window: its controls in a fixed order, and its texts with the setters that
 * show them. Bind shows a text at once and remembers it, so that Sprache can run the setters
 * again; titles, captions and menus go through it. The setters hold plain pointers, so what they
 * write to must still exist whenever the language changes.
 */
#include "app/windows/Form.h"

#include "platform/base/Checked.h"

#include <algorithm>

namespace app {

void Form::Sprache(Language language)
{
    // Comes before the loop, because Translated reads it.
    language_ = language;
    for (const Binding& binding : bindings_)
        binding.Setter(Translated(binding.Content));
}

void Form::Bind(const Text& text, std::function<void(const QString&)> setter)
{
    setter(Translated(text));
    bindings_.push_back({text, std::move(setter)});
}

void Form::SetTitle(const Text& title)
{
    Bind(title, [this](const QString& text) { window_.setWindowTitle(text); });
}

QPushButton* Form::AddButton(const QString& name, const Text& caption, std::function<void()> onClick)
{
    auto* button = Add<QPushButton>(name, caption);
    QObject::connect(button, &QPushButton::clicked, &window_, std::move(onClick));
    return button;
}

QPushButton* Form::AddOkButton(const QString& name)
{
    return AddButton(name, {"OK"}, [this] { window_.close(); });
}

void Form::Include(const Form& page)
{
    // Copies the pointers as they are now: controls that the page adds later are not included, and
    // its texts still depend on its own Sprache.
    components_.insert(components_.end(), page.components_.begin(), page.components_.end());
}

QWidget& Form::FindComponent(const QString& name) const
{
    const auto found = std::ranges::find(components_, name, &QWidget::objectName);
    // Has to precede the dereference, as a name that is not found leaves the end iterator.
    platform::Require(found != components_.end(), "the window has a control of that name");
    return **found;
}

QMenu* Form::AddMenu(QWidget* parent, const QString& name, const Text& title)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    Bind(title, [menu](const QString& text) { menu->setTitle(text); });
    parent->addAction(menu->menuAction());
    return menu;
}

QAction* Form::AddItem(QMenu* menu, const QString& name, const Text& caption, const QKeySequence& shortcut)
{
    auto* item = new QAction(menu);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    Bind(caption, [item](const QString& text) { item->setText(text); });
    menu->addAction(item);
    return item;
}

} // namespace app
