// The pages of our web site. The windows show an address without its scheme and "www."; a click
// completes that text again.
#pragma once

#include "app/logic/Language.h"

#include <QString>

namespace app {

enum class WebPage { Home, Help, Functions, Shortcuts, Support, Licence, Portal };

QString ShownAddress(WebPage page, Language language);

/// Where a link was clicked. The referral tells the site by this letter.
enum class LinkContext : char { Report = 'r', Help = 'h', Menu = 'm', LinkLabel = 's' };

/// A caption is a shown address, which " - " and a description may follow.
QString AddressWithReferral(const QString& caption, LinkContext context);
QString AddressWithoutReferral(const QString& caption);

} // namespace app
