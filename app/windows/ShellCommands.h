// Changes to what the desktop knows of this program.
#pragma once

#include "app/logic/Language.h"
#include "platform/base/KeyStore.h"

#include <functional>

class QWidget;

namespace app {

/// Changes the keys and tells the desktop.
void ChangeAssociations(const std::function<void(platform::KeyStore&)>& change);

// The commands of the main window's two hidden submenus. They report their results in message boxes.
void m_einst_verkn_jaClick(QWidget& owner, Language language);
void m_einst_verkn_neinClick(QWidget& owner, Language language);
void m_einst_sendenan_anClick(QWidget& owner, Language language);
void m_einst_sendenan_ausClick(QWidget& owner, Language language);

} // namespace app
