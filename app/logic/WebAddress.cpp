/*
 * Composes the address of a page from a host and a path in the chosen language, and makes a full
 * link out of a caption. The referral is added last, to an address already freed of its
 * description.
 */
#include "app/logic/WebAddress.h"

#include <map>

namespace app {
namespace {

constexpr Text SiteHost{"de.example.com", "example.com"};
constexpr Text PortalHost{"questions.example.com"};

// Each page needs an entry, because ShownAddress() looks it up with at(), which throws when there
// is none.
const std::map<WebPage, Text> PagePaths = {
    {WebPage::Home, {"skalora"}},
    {WebPage::Help, {"skalora-hilfe", "skalora-help"}},
    {WebPage::Functions, {"skalora-funktionen", "skalora-functions"}},
    {WebPage::Shortcuts, {"verknuepfungen", "shortcuts"}},
    {WebPage::Support, {"support"}},
    {WebPage::Licence, {"lizenz", "licence"}},
    {WebPage::Portal, {"portal/hvn-media-software"}},
};

} // namespace

QString ShownAddress(WebPage page, Language language)
{
    const Text& host = page == WebPage::Portal ? PortalHost : SiteHost;
    return host.In(language) + '/' + PagePaths.at(page).In(language);
}

QString AddressWithReferral(const QString& caption, LinkContext context)
{
    QString address = AddressWithoutReferral(caption);
    // Straight behind the host, the referral would become part of its name.
    if (!address.section("//", 1).contains('/'))
        address += '/';
    // A click in a menu thus ends the address in "&rf=skm".
    return address + "&rf=sk" + static_cast<char>(context);
}

QString AddressWithoutReferral(const QString& caption)
{
    // A menu marks its accelerator with "&".
    return "https://www." + QString(caption).remove('&').section(" - ", 0, 0);
}

} // namespace app
