// The main window's help menus and its link label.
#include "app/windows/u_prog.h"

#include "app/windows/Placement.h"

namespace app {
namespace {

constexpr std::pair<WebPage, Text> MenuLinks[] = {
    {WebPage::Home, {"Homepage dieser Software", "Website of this Software"}},
    {WebPage::Help, {"Einführung in diese Software", "Introduction to this Software"}},
    {WebPage::Functions, {"Dokumentation aller Funktionen", "Documentation of all Functions"}},
    {WebPage::Portal,
     {"FAQ und Fragen zu dieser Software stellen", "Ask Questions about this Software and FAQ"}},
};

// The address is taken from the caption itself, so the caption that AddLinks composes must stay
// readable for the functions called here and below.
void BrowseToMenuCaption(const QAction& item)
{
    OpenInBrowser(AddressWithReferral(item.text(), LinkContext::Menu));
}

void BrowseToMenuCaptionWithoutRef(const QAction& item)
{
    OpenInBrowser(AddressWithoutReferral(item.text()));
}

void AddLinks(QMenu& menu, Language language)
{
    menu.addSeparator();
    for (const auto& [page, description] : MenuLinks) {
        QAction* item = menu.addAction(ShownAddress(page, language) + " - " + description.In(language));
        // The portal's entry is opened without the referral, as its link in the help window is.
        const auto browse = page == WebPage::Portal ? BrowseToMenuCaptionWithoutRef : BrowseToMenuCaption;
        // With the item as context object, the connection ends when the item is destroyed, so the
        // captured pointer cannot outlive it.
        QObject::connect(item, &QAction::triggered, item, [item, browse] { browse(*item); });
    }
}

} // namespace

void Tprog::SetUpHelp()
{
    // The language is looked up at each click, so these entries follow a later change. The licence
    // entries below are each tied to one window instead.
    for (const char* item : {"m_info_de_hilfe", "m_info_en_intro"})
        OnItem(item,
               [this] { (CurrentLanguage() == Language::German ? germanHelp_ : englishHelp_)->ShowHelp(); });
    for (const char* item : {"m_bug", "m_bug_de", "m_bug_en"})
        OnItem(item, [this] {
            ShowInFront(CurrentLanguage() == Language::German ? *germanReport_ : *englishReport_);
        });
    OnItem("m_info_de_lizenz", [this] { germanHelp_->ShowLicence(); });
    OnItem("m_info_en_licence", [this] { englishHelp_->ShowLicence(); });

    // Both menus are filled once, each in its own language, since a language change only shows one
    // and hides the other.
    AddLinks(Menu("m_info_de"), Language::German);
    AddLinks(Menu("m_info_en"), Language::English);
    laspenden->BrowseToCaption(LinkContext::LinkLabel);
}

} // namespace app
