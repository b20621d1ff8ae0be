#include "ImageLib/core/PixelBuffer.h"

#include "ImageLib/core/ImagingError.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include <sys/mman.h>

namespace imaging {
namespace {

std::size_t bytesHeld = 0;
std::size_t ceiling = std::numeric_limits<std::ptrdiff_t>::max();

/// Faulting in a photo's buffer one small page at a time can cost more than decoding the photo.
void AskForHugePages(void* bytes, std::size_t size)
{
    constexpr std::size_t HugePage = std::size_t{2} << 20;
    if (std::align(HugePage, HugePage, bytes, size))
        ::madvise(bytes, size / HugePage * HugePage, MADV_HUGEPAGE);
}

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
    AskForHugePages(bytes, size);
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
