#include "ImageLib/core/PixelBuffer.h"

#include "ImageLib/core/ImagingError.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace imaging {
namespace {

std::size_t bytesHeld = 0;
std::size_t ceiling = std::numeric_limits<std::ptrdiff_t>::max();

} // namespace

PixelBuffer::PixelBuffer(std::size_t size, Content content)
{
    if (size == 0)
        return;
    if (size > LoadLimit::Remaining())
        throw ELoadLimitExceeded("The images need more memory than one load may take.");

    void* bytes = content == Content::Zeros ? std::calloc(size, 1) : std::malloc(size);
    if (!bytes)
        throw std::bad_alloc();
    bytes_ = {static_cast<std::uint8_t*>(bytes), Release{size}};
    bytesHeld += size;
}

void PixelBuffer::Release::operator()(std::uint8_t* bytes) const
{
    std::free(bytes);
    bytesHeld -= Size;
}

LoadLimit::LoadLimit(std::size_t allowance) : formerCeiling_(ceiling)
{
    ceiling = bytesHeld + std::min(allowance, Remaining());
}

LoadLimit::~LoadLimit()
{
    ceiling = formerCeiling_;
}

std::size_t LoadLimit::Remaining()
{
    return ceiling - bytesHeld;
}

} // namespace imaging
