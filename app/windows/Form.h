#pragma once

#include "app/logic/Language.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

#include <functional>
#include <vector>

namespace app {

inline constexpr Text ProgramTitle{"Skalora - Halvorn Media"};
/// For what belongs to no window in particular: the splash and the standard message boxes.
inline constexpr const char* ApplicationTitle = "Skalora Pro - Halvorn Media";

/// A plain area that groups controls. It is a class of its own because configurations store whether
/// a panel is visible, and labels and lists are frames too.
class Panel : public QFrame {
public:
    using QFrame::QFrame;
};

/// What all our windows share, whichever Qt window class they are: controls that have a name and a
/// fixed order, and texts that follow the language.
class Form {
public:
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    /// Sets every text of the window ("Sprache" is German for language).
    virtual void Sprache(Language language);

    /// The controls in the order of their creation, which is the order of a configuration's keys.
    const std::vector<QWidget*>& Components() const { return components_; }

    /// The control of that name, which must exist and be of that class.
    template <class Control>
    Control& Find(const QString& name) const
    {
        return dynamic_cast<Control&>(FindComponent(name));
    }

    Language CurrentLanguage() const { return language_; }

protected:
    Form(QWidget& window, Language language) : window_(window), language_(language) {}

    QString Translated(const Text& text) const { return text.In(language_); }

    /// Calls the setter now, and again whenever the language changes.
    void Bind(const Text& text, std::function<void(const QString&)> setter);
    void SetTitle(const Text& title);

    template <class Control>
    Control* Add(const QString& name)
    {
        auto* control = new Control(&window_);
        control->setObjectName(name);
        components_.push_back(control);
        return control;
    }

    /// A button, label or group box with its caption.
    template <class Control>
    Control* Add(const QString& name, const Text& caption)
    {
        auto* control = Add<Control>(name);
        Bind(caption, [control](const QString& text) {
            if constexpr (requires { control->setTitle(text); })
                control->setTitle(text);
            else
                control->setText(text);
        });
        return control;
    }

    QPushButton* AddButton(const QString& name, const Text& caption, std::function<void()> onClick);
    /// The "OK" that closes the window.
    QPushButton* AddOkButton(const QString& name);

    /// Makes the controls of a page, which is a form of its own, count as this window's.
    void Include(const Form& page);

    /// Appends a menu to a menu bar or to another menu.
    QMenu* AddMenu(QWidget* parent, const QString& name, const Text& title);
    QAction* AddItem(QMenu* menu, const QString& name, const Text& caption,
                     const QKeySequence& shortcut = {});

private:
    struct Binding {
        Text Content;
        std::function<void(const QString&)> Setter;
    };

    QWidget& FindComponent(const QString& name) const;

    QWidget& window_;
    Language language_;
    std::vector<QWidget*> components_;
    std::vector<Binding> bindings_;
};

} // namespace app
