// Between a configuration and a window. Every control of a known kind is stored under its name, so a
// new control needs no code here.
#pragma once

#include "app/logic/ConfigurationFile.h"
#include "app/windows/Form.h"

#include <string_view>

namespace app {

enum class ConfigurationValueKind { Edit, ComboBox, RadioButton, CheckBox, ScrollBar, Panel };

/// A section is named by the window's two letters and two for the kind of value.
void SaveControls(const Form& form, std::string_view formCode, ConfigurationFile& file);
/// A control whose value is missing stays as it is. The handlers of the changed controls run.
void LoadControls(const Form& form, std::string_view formCode, const ConfigurationFile& file);

void SavePlacement(const QWidget& window, std::string_view section, ConfigurationFile& file);
/// Gives the window its size and position, unless it is to be maximized: then the answer is true.
[[nodiscard]] bool LoadPlacement(QWidget& window, std::string_view section, const ConfigurationFile& file);

} // namespace app
