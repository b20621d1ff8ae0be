#include "platform/desktop/OneInstanceCheck.h"

#include "platform/desktop/OneInstanceFunc.h"

namespace platform {
namespace {

TOneInstanceCheck* theInstance = nullptr;

} // namespace

TOneInstanceCheck::TOneInstanceCheck()
{
    if (theInstance)
        throw ECreateError("Nur ein TOneInstanceCheck-Objekt möglich");
    theInstance = this;
}

TOneInstanceCheck::~TOneInstanceCheck()
{
    theInstance = nullptr;
}

void TOneInstanceCheck::Forward(pid_t processId, std::string_view commandLine, bool& allow)
{
    allow = theInstance == nullptr;
    if (theInstance && theInstance->OnNewInstance)
        theInstance->OnNewInstance(processId, ParseQuotedParams(commandLine), allow);
}

} // namespace platform
