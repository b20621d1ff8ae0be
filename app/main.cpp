#include "ImageLib/Startup.h"
#include "app/windows/Application.h"
#include "app/windows/u_prog.h"
#include "app/windows/u_start.h"

int main(int argc, char** argv)
{
    const app::Application application(argc, argv);

    imaging::InitImaging();

    app::Tstart start;
    // Not from the application's list of arguments, which garbles a name that is not UTF-8.
    app::Tprog prog(start, {argv + 1, argv + argc});
    start.Introduce(prog);
    return app::Application::exec();
}
