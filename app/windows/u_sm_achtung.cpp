/*
 * Asks whether an existing file may be overwritten and turns the dialog's result into an
 * OverwriteAnswer. The constructor gives each button a result number through ResultOf, and
 * AskAbout shows the path, waits for the answer and reverses that numbering.
 */
#include "app/windows/u_sm_achtung.h"

namespace app {
namespace {

/// A dialog that is closed without a button gives 0, so the buttons count from 1.
constexpr int ResultOf(OverwriteAnswer answer)
{
    // An answer with the value 2 becomes the result 3, and AskAbout subtracts 1 to get 2 again.
    // Both places have to change together.
    return static_cast<int>(answer) + 1;
}

} // namespace

Tsm_achtung::Tsm_achtung(QWidget& mainWindow, Language language) : NoticeWindow(mainWindow, language)
{
    setObjectName("sm_achtung");
    Bind({"Datei bereits vorhanden", "File already exists"}, std::bind_front(&QLabel::setText, Label1));
    Bind({"Die folgende Datei ist bereits vorhanden:", "The following File is already exists:"},
         std::bind_front(&QLabel::setText, Label2));
    auto* question = Add<QLabel>("Label4", {"Soll diese Datei mit der neuen Datei überschrieben werden?",
                                            "Shall this File be overwritten with the new File? "});
    auto* warning = Add<QLabel>("Label5", {"Überschriebene Dateien können nicht wiederhergestellt werden.",
                                           "Overwritten Files cannot be restored. "});

    QPushButton* yes = AddAnswer("OK", {"Ja", "Yes"}, ResultOf(OverwriteAnswer::Yes));
    QPushButton* no = AddAnswer("Nein", {"Nein", "No"}, ResultOf(OverwriteAnswer::No));
    QPushButton* yesForAll =
        AddAnswer("OKalle", {"Ja für alle", "Yes for all"}, ResultOf(OverwriteAnswer::YesForAll));
    QPushButton* noForAll =
        AddAnswer("NeinAlle", {"Nein für alle", "No for all"}, ResultOf(OverwriteAnswer::NoForAll));
    // Kept as a member, unlike the other buttons, because AskAbout hands it to Ask each time.
    Abbrechen = AddAnswer("Abbrechen", {"Abbrechen", "Break"}, ResultOf(OverwriteAnswer::Cancel));
    Arrange(":/question.png", {question, warning}, Row({yes, no, yesForAll, noForAll, Abbrechen}));

    // Tab starts at cancelling and then visits yes for all, yes, no and no for all, which differs
    // from the order in the row.
    setTabOrder(Abbrechen, yesForAll);
    setTabOrder(yesForAll, yes);
    setTabOrder(yes, no);
    setTabOrder(no, noForAll);
}

OverwriteAnswer Tsm_achtung::AskAbout(const QString& path)
{
    ShowPath(path);
    const int result = Ask(*Abbrechen);
    // Rejected is Qt's 0 and has no answer behind it, so it must be sorted out before the
    // subtraction, which would give -1.
    return result == Rejected ? OverwriteAnswer::Cancel : static_cast<OverwriteAnswer>(result - 1);
}

} // namespace app
