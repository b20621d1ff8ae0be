#include "app/windows/u_tovrik_filter.h"

#include "app/logic/FileSearch.h"
#include "app/logic/Renaming.h"
#include "app/logic/Unicode.h"
#include "app/windows/Inputs.h"
#include "app/windows/Layouts.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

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

    alle->setChecked(true);
    filter->setText("jpg,bmp,txt");
    filter->setEnabled(false);
    DropCharacters(*filter, NotInExtensions);
    connect(auswahl, &QRadioButton::toggled, filter, &QLineEdit::setEnabled);

    auto* question = Add<QLabel>(
        "Label1", {"Nach welchen Dateien soll gesucht werden?", "Which files shall be looked for?"});
    auto* ok = Add<QPushButton>("OK", {"OK"});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetFixedContent(*this, Column({question, alle, auswahl, Indented(filter), Row({Stretch(), ok})}),
                    WindowSize);
}

std::vector<std::string> Ttovrik_filter::Extensions() const
{
    if (alle->isChecked())
        return {AnyFile};
    return FilterExtensions(ToBytes(filter->text()));
}

bool Ttovrik_filter::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        CenterOnWindow(*this, *parentWidget());
    return QDialog::event(event);
}

} // namespace app
