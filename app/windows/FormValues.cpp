/*
 * Carries the state of a window's controls, and separately its placement, to and from a
 * configuration. SettingsOf walks the form's components, picks those of a known kind and works out
 * the section and key of each. Save and Load switch on that kind and cast the control to the
 * matching class. Loading passes the present state as the default for a missing value, and goes
 * over the check boxes a second time.
 */
#include "app/windows/FormValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <array>
#include <optional>

namespace app {
namespace {

using Kind = ConfigurationValueKind;

// Indexed by the value of Kind, so the order must match the enumeration: CheckBox is 3 and gives
// "CH". A new kind needs its code at the same position.
constexpr std::array KindCodes = {"ED", "CB", "RB", "CH", "SB", "PA"};

constexpr std::string_view MaximizedKey = "PF";
constexpr std::string_view WidthKey = "PB";
constexpr std::string_view HeightKey = "PH";
constexpr std::string_view TopKey = "PT";
constexpr std::string_view LeftKey = "PL";

// Classes derived from a listed one count as that kind. Labels and push buttons match none of
// them, and the empty result keeps them out of the configuration.
std::optional<Kind> KindOf(const QWidget* control)
{
    if (dynamic_cast<const QLineEdit*>(control))
        return Kind::Edit;
    if (dynamic_cast<const QComboBox*>(control))
        return Kind::ComboBox;
    if (dynamic_cast<const QRadioButton*>(control))
        return Kind::RadioButton;
    if (dynamic_cast<const QCheckBox*>(control))
        return Kind::CheckBox;
    if (dynamic_cast<const QScrollBar*>(control))
        return Kind::ScrollBar;
    if (dynamic_cast<const Panel*>(control))
        return Kind::Panel;
    return std::nullopt;
}

/// A control, and the place of its value in a configuration.
struct Setting {
    QWidget* Control;
    Kind ValueKind;
    std::string Section;
    std::string Key;

    template <class Class>
    Class& As() const
    {
        // Unchecked, so it relies on KindOf having found the class. Radio buttons and check boxes
        // can both be taken as QAbstractButton, their common base.
        return static_cast<Class&>(*Control);
    }
};

std::vector<Setting> SettingsOf(const Form& form, std::string_view formCode)
{
    // For the form code "XY", a check box named "box" gets section "XYCH" and key "box". Two
    // controls of one kind with the same name would share one value.
    std::vector<Setting> settings;
    for (QWidget* control : form.Components())
        if (const std::optional<Kind> kind = KindOf(control))
            settings.push_back(
                {.Control = control,
                 .ValueKind = *kind,
                 .Section = std::string(formCode) + KindCodes.at(static_cast<std::size_t>(*kind)),
                 .Key = control->objectName().toStdString()});
    return settings;
}

void Save(const Setting& setting, ConfigurationFile& file)
{
    const auto& [control, kind, section, key] = setting;
    switch (kind) {
    case Kind::Edit:
        return file.WriteString(section, key, setting.As<QLineEdit>().text());
    case Kind::ComboBox:
        // Stores the text and not the index, so a stored choice does not depend on the order of
        // the entries.
        return file.WriteString(section, key, setting.As<QComboBox>().currentText());
    case Kind::RadioButton:
    case Kind::CheckBox:
        return file.WriteBool(section, key, setting.As<QAbstractButton>().isChecked());
    case Kind::ScrollBar:
        return file.WriteInteger(section, key, setting.As<QScrollBar>().value());
    case Kind::Panel:
        // isHidden concerns the panel itself, whereas isVisible would also be false while the
        // window around it is not shown.
        return file.WriteBool(section, key, !control->isHidden());
    }
}

void Load(const Setting& setting, const ConfigurationFile& file)
{
    const auto& [control, kind, section, key] = setting;
    switch (kind) {
    case Kind::Edit: {
        auto& edit = setting.As<QLineEdit>();
        return edit.setText(file.ReadString(section, key, edit.text()));
    }
    case Kind::ComboBox: {
        auto& box = setting.As<QComboBox>();
        // Works on editable boxes only, and also accepts a text that is not among the entries.
        return box.setEditText(file.ReadString(section, key, box.currentText()));
    }
    case Kind::RadioButton:
    case Kind::CheckBox: {
        auto& button = setting.As<QAbstractButton>();
        // Qt ignores the unchecking of the checked button in an exclusive group. The old choice
        // goes out when the stored one is checked, whichever of the two is loaded first.
        return button.setChecked(file.ReadBool(section, key, button.isChecked()));
    }
    case Kind::ScrollBar: {
        auto& bar = setting.As<QScrollBar>();
        // The bar limits the value to its own range, so a number outside it ends at the nearest
        // limit.
        return bar.setValue(file.ReadInteger(section, key, bar.value()));
    }
    case Kind::Panel:
        return control->setVisible(file.ReadBool(section, key, !control->isHidden()));
    }
}

} // namespace

void SaveControls(const Form& form, std::string_view formCode, ConfigurationFile& file)
{
    for (const Setting& setting : SettingsOf(form, formCode))
        Save(setting, file);
}

void LoadControls(const Form& form, std::string_view formCode, const ConfigurationFile& file)
{
    // Serves both passes. If a member box is loaded as on and the group's box then clears it, the
    // second pass reads the stored value again and turns it back on.
    const std::vector<Setting> settings = SettingsOf(form, formCode);
    for (const Setting& setting : settings)
        Load(setting, file);
    // The box of a group resets the boxes of its members, including those that were loaded before it.
    for (const Setting& setting : settings)
        if (setting.ValueKind == Kind::CheckBox)
            Load(setting, file);
}

void SavePlacement(const QWidget& window, std::string_view section, ConfigurationFile& file)
{
    file.WriteBool(section, MaximizedKey, window.isMaximized());
    // For a maximized window these are the maximized measures; LoadPlacement does not read them
    // when the flag is set.
    file.WriteInteger(section, WidthKey, window.width());
    file.WriteInteger(section, HeightKey, window.height());
    // Without the frame: its size is not known yet at start-up, and the window would creep up by it.
    file.WriteInteger(section, TopKey, window.geometry().top());
    file.WriteInteger(section, LeftKey, window.geometry().left());
}

bool LoadPlacement(QWidget& window, std::string_view section, const ConfigurationFile& file)
{
    if (file.ReadBool(section, MaximizedKey, window.isMaximized()))
        return true;
    // The configuration says not maximized but the window is: its geometry is left alone, and
    // false tells the caller what was stored.
    if (window.isMaximized())
        return false;

    // The file may come from a larger screen. Far enough below zero, coordinates would overflow.
    const auto read = [&](std::string_view key, int current, int limit) {
        const int value = file.ReadInteger(section, key, current);
        // With a limit of 1920, a stored 2560 is dropped in favour of the current value, while
        // 1920 and -200 pass. Each of the four numbers is judged by itself, so one bad value does
        // not discard the others.
        return value <= limit && value >= -QWIDGETSIZE_MAX ? value : current;
    };
    // The virtual size spans all screens of the desktop, so a position on a second screen stays
    // within the limit.
    const QSize screen = window.screen()->virtualSize();
    const QRect now = window.geometry();
    window.setGeometry(read(LeftKey, now.left(), screen.width()), read(TopKey, now.top(), screen.height()),
                       read(WidthKey, now.width(), screen.width()),
                       read(HeightKey, now.height(), screen.height()));
    return false;
}

} // namespace app
