/*
 * Asks which files a folder search should find: all of them, or those with the extensions typed
 * in. The window keeps its controls between uses, and `Extensions` reads their state at the time
 * of each search, so nothing has to be handed over when it closes.
 */
#include "app/windows/u_tovrik_filter.h"

#include "app/logic/FileSearch.h"
#include "app/logic/Renaming.h"
#include "app/logic/Unicode.h"
#include "app/windows/Inputs.h"
#include "app/windows/Layouts.h"
#include "app/windows/Placement.h"

#include <QLabel>

namespace app {
namespace {

constexpr QSize WindowSize(341, 146);
constexpr QStringView NotInExtensions = u"\"*/<>?|";

} // namespace

Ttovrik_filter::Ttovrik_filter(QWidget& renamingWindow, Language language)
    : QDialog(&renamingWindow, Qt::Dialog | Qt::WindowStaysOnTopHint), Form(*this, language)
{
    setObjectName("tovrik_filter");
    SetTitle({"Filter"});
    KeepCenteredOnOwner(*this);

    alle->setChecked(true);
    filter->setText("jpg,bmp,txt");
    filter->setEnabled(false);
    DropCharacters(*filter, NotInExtensions);
    // The field starts disabled to match `alle`. Radio buttons of one parent exclude each other,
    // so watching `auswahl` covers both.
    connect(auswahl, &QRadioButton::toggled, filter, &QLineEdit::setEnabled);

    auto* question = Add<QLabel>(
        "Label1", {"Nach welchen Dateien soll gesucht werden?", "Which files shall be looked for?"});
    auto* ok = AddOkButton("OK");
    SetFixedContent(*this, Column({question, alle, auswahl, Indented(filter), Row({Stretch(), ok})}),
                    WindowSize);
}

std::vector<std::string> Ttovrik_filter::Extensions() const
{
    // The typed extensions stay in the disabled field but are ignored here.
    if (alle->isChecked())
        return {AnyFile};
    return FilterExtensions(ToBytes(filter->text()));
}

} // namespace app
