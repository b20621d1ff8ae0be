#include "ImageLib/core/ImagingError.h"

#include <cstdint>
#include <exception>

namespace imaging {

void RaiseImagingMessage(std::string message)
{
    if (const std::exception_ptr handled = std::current_exception()) {
        message += " Exception Message: ";
        try {
            std::rethrow_exception(handled);
        } catch (const ELoadLimitExceeded& inner) {
            // The load must still recognise the limit, however many operations have wrapped it.
            throw ELoadLimitExceeded(message + inner.what());
        } catch (const EImageTooLarge& inner) {
            // So must the caller of a save that refuses the size.
            throw EImageTooLarge(message + inner.what());
        } catch (const std::exception& inner) {
            message += inner.what();
        }
    }
    throw EImagingError(message);
}

std::string AddressText(const void* address)
{
    return fmt::format("{:08X}", reinterpret_cast<std::uintptr_t>(address));
}

} // namespace imaging
