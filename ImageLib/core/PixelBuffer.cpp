#include "ImageLib/core/PixelBuffer.h"

#include "ImageLib/core/ImagingError.h"
#include "platform/base/Handle.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#include <malloc.h>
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

struct Block {
    platform::Handle<void, std::free> Bytes;
    std::size_t Capacity = 0;
};

int reuseScopes = 0;
Block spare;

Block Allocate(std::size_t size, PixelBuffer::Content content)
{
    const bool needsZeros = content == PixelBuffer::Content::Zeros;
    // A request of about the spare's size or more either takes it or frees it, so the two never add up.
    if (size >= spare.Capacity / 2) {
        Block taken = std::exchange(spare, {});
        if (size <= taken.Capacity && !needsZeros)
            return taken;
    }

    Block block{platform::Handle<void, std::free>(needsZeros ? std::calloc(size, 1) : std::malloc(size)),
                size};
    if (!block.Bytes)
        throw std::bad_alloc();
    AskForHugePages(block.Bytes.get(), size);
    return block;
}

void Deallocate(Block block)
{
    // Beside a large result, a spare would raise the peak while that result is being encoded.
    if (reuseScopes > 0 && block.Capacity > spare.Capacity && bytesHeld <= block.Capacity / 2)
        spare = std::move(block);
}

} // namespace

PixelBuffer::PixelBuffer(std::size_t size, Content content)
{
    if (size == 0)
        return;
    if (size > LoadLimit::Remaining())
        throw ELoadLimitExceeded("The images need more memory than one load may take.");

    Block block = Allocate(size, content);
    bytes_ = {static_cast<std::uint8_t*>(block.Bytes.release()), Release{size, block.Capacity}};
    bytesHeld += size;
}

void PixelBuffer::Release::operator()(std::uint8_t* bytes) const
{
    bytesHeld -= Size;
    Deallocate({platform::Handle<void, std::free>(bytes), Capacity});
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

PixelMemoryReuse::PixelMemoryReuse()
{
    // The smaller buffers, those of the C libraries among them, are to come from the heap, and the
    // heap is not to hand its pages back after every image.
    constexpr int LargestHeapBlock = 16 << 20;
    ::mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
    ::mallopt(M_TRIM_THRESHOLD, 2 * LargestHeapBlock);
    ++reuseScopes;
}

PixelMemoryReuse::~PixelMemoryReuse()
{
    if (--reuseScopes > 0)
        return;
    spare = {};
    ::malloc_trim(0);
}

} // namespace imaging
