// What the main window does with the command lines of this start and of later ones.
#include "app/windows/u_prog.h"

#include "app/logic/FileSearch.h"
#include "app/logic/Paths.h"
#include "app/windows/Application.h"
#include "app/windows/Placement.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace app {
namespace {

bool IsConfiguration(const fs::path& parameter)
{
    return ExtensionOf(parameter) == ConfigurationExtension;
}

} // namespace

void Tprog::TakeStartParameters()
{
    TakeParameters(parameters_);
    if (std::ranges::none_of(parameters_, IsConfiguration) && FileExists(StartConfiguration()))
        ReportingErrors([this] { KonfigurationLaden(StartConfiguration(), LoadedFrom::StartUp); });
}

void Tprog::TakeParameters(const std::vector<fs::path>& parameters)
{
    // A configuration sets the filter for the folders behind it, so those start an intake of their own.
    for (auto rest = parameters.begin(); rest != parameters.end();) {
        const auto configuration = std::find_if(rest, parameters.end(), IsConfiguration);
        ts_bilder->StartIntake().AddParameters({rest, configuration});
        if (configuration == parameters.end())
            break;
        ReportingErrors([&] {
            KonfigurationLaden(*configuration, LoadedFrom::StartUp);
            KonfigurationAddMenu(fs::absolute(*configuration));
        });
        rest = std::next(configuration);
    }
}

void Tprog::OnOtherInstanceParams(const std::vector<fs::path>& params)
{
    // An open dialog would block the progress window's button, and may be the one message window.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        const auto later = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
        connect(
            dialog, &QDialog::finished, this, [this, params] { OnOtherInstanceParams(params); }, later);
        ShowInFront(*dialog);
        return;
    }

    // While the splash still shows, this start's own configuration has yet to be loaded.
    ShowInFront(*this);
    FormShow();
    if (!params.empty())
        TakeParameters({std::next(params.begin()), params.end()});
}

} // namespace app
