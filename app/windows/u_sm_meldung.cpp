/*
 * Shows one of a fixed set of bilingual messages and reports which button the user answered with.
 * A table holds the title and sentences of each message, and `Show` picks the entry for its kind,
 * fills the labels in the current language and puts either the caller's value or a second fixed
 * sentence in the middle. The window is laid out once, in the constructor, and refilled by each
 * call. The buttons carry `MessageAnswer` values as integers, which is how the answer finds its
 * way back to the caller.
 */
#include "app/windows/u_sm_meldung.h"

#include "app/logic/WebAddress.h"

#include <algorithm>
#include <optional>

namespace app {
namespace {

// One entry of the table below. `Show` finds it by `Kind` and not by position, so the entries may
// stand in any order.
struct MessageTexts {
    MessageKind Kind;
    Text Title;
    Text FirstLine;
    std::optional<Text> SecondLine; ///< Without one, the value stands in its place.
    Text LastLine;
};

constexpr Text WrongFolder{"Falscher Ordner angegeben", "False Folder"};
// Only the first half of a sentence. `keinordner` and `keinname` each finish it in their
// `SecondLine`, so a new wording has to fit both of them in both languages.
constexpr Text NotProcessed{"Ihre Bilder konnten leider nicht bearbeitet werden, da unter den",
                            "Your Images could not be processed, because in the"};
constexpr Text UseAnotherFormat{"Benutzen Sie ein anderes Format.", "Please use another file format."};

// Every kind that is passed to `Show` needs an entry here, because the lookup relies on finding
// one. Leave `SecondLine` out where the user has to see the value, such as the path of a file that
// could not be saved. `%site%` in a `LastLine` is replaced when the message is shown.
constexpr MessageTexts AllMessages[] = {
    {.Kind = MessageKind::ordnerfalschopen,
     .Title = WrongFolder,
     .FirstLine = {"Dieser Ordner kann nicht durchsucht werden:", "This Folder can not be searched in:"},
     .LastLine = {"Geben Sie einen richtigen Ordner an und versuchen Sie es erneut.",
                  "Enter a correct Folder and try again."}},
    {.Kind = MessageKind::ordnerfalsch,
     .Title = WrongFolder,
     .FirstLine = {"Dies ist kein richtiger Ordner zum Speichern von Dateien:",
                   "This is not a correct Folder for Saving Files:"},
     .LastLine = {"Geben Sie unter \"Ordner\" einen richtigen Ordner für Ihre Bilder an.",
                  "Enter a correct Folder for your Images and try again."}},
    {.Kind = MessageKind::keinordner,
     .Title = {"Kein Ordner angegeben", "No Folder declared"},
     .FirstLine = NotProcessed,
     .SecondLine = Text{"Speicheroptionen kein Ordner für die Bilder angegeben wurde.",
                        "Saving-Options no Folder is declared."},
     .LastLine = {"Geben Sie unter \"Ordner\" einen Ordner für Ihre Bilder an.",
                  "Enter a correct Folder for your Images and try again."}},
    {.Kind = MessageKind::keinname,
     .Title = {"Kein Dateiname angegeben", "No Filename declared"},
     .FirstLine = NotProcessed,
     .SecondLine = Text{"Speicheroptionen kein Dateiname für die Bilder angegeben wurde.",
                        "Saving-Options no Filename is declared."},
     .LastLine = {"Geben Sie unter \"Dateiname\" einen Namen für Ihre Bilder an.",
                  "Enter a correct Filename for your Images and try again."}},
    {.Kind = MessageKind::formatfehler,
     .Title = {"Format nicht unterstützt", "Format not supported"},
     .FirstLine = {"Das Format dieser Datei wird leider nicht unterstützt:",
                   "Unfortunately, the Format of this File is not supported:"},
     .LastLine = {"Übersicht der Formate: %site%", "Overview of the formats: %site%"}},
    {.Kind = MessageKind::dateischoninliste,
     .Title = {"Datei ist schon hinzugefügt", "File already added"},
     .FirstLine = {"Diese Datei befindet sich bereits in der Liste:",
                   "This file is added to the List already:"},
     .LastLine = {"Dateien können nur einmal zur Liste hinzugefügt werden.",
                  "A File can be added to the List only for one time."}},
    {.Kind = MessageKind::keinestartkonfig,
     .Title = {"Startkonfiguration nicht definiert", "Start Configuration not defined"},
     .FirstLine = {"Es kann keine Startkonfiguration geladen werden, da keine definiert",
                   "It is not possible to load a Start Configuration, because no one is"},
     .SecondLine = Text{"wurde (als Datei auto.vqx im Programmverzeichnis).",
                        "defined (as File named auto.vqx in the Application Folder)."},
     .LastLine = {"Speichern Sie eine Konfiguation als auto.vqx im Programmverzeichnis.",
                  "Save a Configuration as auto.vqx in the Application Folder."}},
    {.Kind = MessageKind::speicherfehler,
     .Title = {"Fehler beim Speichern", "Saving Error"},
     .FirstLine = {"Es kam zu einem Fehler beim Speichern dieser Datei:",
                   "An Erros occurs during saving this file:"},
     .LastLine = UseAnotherFormat},
    {.Kind = MessageKind::konvertierfehler,
     .Title = {"Fehler beim Konvertieren", "Converting Error"},
     .FirstLine = {"Es kam zu einem Fehler beim Konvertieren dieser Datei:",
                   "An Error occurs during converting this file:"},
     .LastLine = UseAnotherFormat},
};

} // namespace

// The answers are registered as the integer values of `MessageAnswer`. `Show` casts the result of
// `Ask` back to that type, so a further button needs a value of the enum too.
Tsm_meldung::Tsm_meldung(QWidget& mainWindow, Language language)
    : NoticeWindow(mainWindow, language),
      OKalle(AddAnswer("OKalle", {"OK für alle", "OK for all"}, static_cast<int>(MessageAnswer::OkForAll))),
      OK(AddAnswer("OK", {"OK"}, static_cast<int>(MessageAnswer::Ok)))
{
    setObjectName("sm_meldung");
    // `Label4` is the one label this class adds itself. `Label1` and `Label2`, which `Show` also
    // fills, are inherited.
    Arrange(":/warning.png", {Label4}, Row({OKalle, OK}));
}

// `value` is displayed only for kinds without a `SecondLine`: `dateischoninliste` shows it in
// quotation marks, while `keinordner` ignores it.
MessageAnswer Tsm_meldung::Show(MessageKind kind, const QString& value)
{
    const MessageTexts& texts = *std::ranges::find(AllMessages, kind, &MessageTexts::Kind);
    // Set in both directions on each call, since the same button serves all kinds and would
    // otherwise keep the state that the previous message left.
    OKalle->setVisible(OffersOkForAll(kind));
    Label1->setText(Translated(texts.Title));
    Label2->setText(Translated(texts.FirstLine));
    // The placeholder occurs in the text of `formatfehler`; the other texts pass through
    // unchanged. The address is worked out per call, so it follows a change of language.
    Label4->setText(
        Translated(texts.LastLine).replace("%site%", ShownAddress(WebPage::Functions, CurrentLanguage())));
    // The two branches fill the same place in the window, so one of them has to run each time, or
    // the middle of the previous message would remain.
    if (texts.SecondLine)
        ShowSentence(Translated(*texts.SecondLine));
    else
        ShowPath(value, "\"", "\"");
    return static_cast<MessageAnswer>(Ask(*OK));
}

} // namespace app
