#include "ImageLib/Startup.h"
#include "app/windows/Application.h"
#include "app/windows/u_prog.h"
#include "app/windows/u_start.h"
#include "platform/desktop/OneInstanceCheck.h"
#include "platform/desktop/OneInstanceFunc.h"
#include "platform/desktop/u_AdminFunc.h"

int main(int argc, char** argv)
{
    if (platform::NotifyRunningInstance(std::vector<std::filesystem::path>(argv + 1, argv + argc)))
        return 0;

    const app::Application application(argc, argv);
    platform::InstanceListener listener(platform::TOneInstanceCheck::Forward);

    imaging::InitImaging();

    app::Tstart start;
    // Not from the application's list of arguments, which garbles a name that is not UTF-8.
    app::Tprog prog(start, {argv + 1, argv + argc});
    start.Introduce(prog);
    platform::ConfirmRestart();
    return app::Application::exec();
}
