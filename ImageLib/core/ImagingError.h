#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <string>

namespace imaging {

class EImagingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One load has asked for more pixel memory than a load may have.
class ELoadLimitExceeded : public EImagingError {
public:
    using EImagingError::EImagingError;
};

/// A save was given an image with a side longer than its file format can hold. Smaller, it may be saved.
class EImageTooLarge : public EImagingError {
public:
    using EImagingError::EImagingError;
};

[[noreturn]] void RaiseImagingMessage(std::string message);

/// Throws an EImagingError. Called while another exception is being handled, it appends that one's
/// message, so that nested failures read from the outside in.
template <class... Arguments>
[[noreturn]] void RaiseImagingError(fmt::format_string<Arguments...> text, Arguments&&... arguments)
{
    RaiseImagingMessage(fmt::format(text, std::forward<Arguments>(arguments)...));
}

std::string AddressText(const void* address);

} // namespace imaging
