/*
 * Keeps one list of picture formats for the whole program and creates graphics from it by
 * extension or class name.
 */
#include "platform/base/Picture.h"

#include "platform/base/Text.h"

namespace platform {
namespace {

std::vector<PictureFormat>& Registry()
{
    // Created at first use, so registering works even from the initializers of other static
    // objects.
    static std::vector<PictureFormat> formats;
    return formats;
}

std::unique_ptr<Graphic> CreateLatest(std::predicate<PictureFormat> auto matches)
{
    // Searching from the back lets a later registration take precedence over an earlier one for
    // the same extension or class.
    const auto found = std::find_if(Registry().rbegin(), Registry().rend(), matches);
    return found == Registry().rend() ? nullptr : found->Class.Create();
}

} // namespace

void RegisterPictureFormat(PictureFormat format)
{
    Registry().push_back(std::move(format));
}

const std::vector<PictureFormat>& PictureFormats()
{
    return Registry();
}

std::unique_ptr<Graphic> CreateGraphicForExtension(std::string_view extension)
{
    return CreateLatest(
        [&](const PictureFormat& format) { return EqualsIgnoringCase(format.Extension, extension); });
}

std::unique_ptr<Graphic> CreateGraphicOfClass(std::string_view name)
{
    return CreateLatest([&](const PictureFormat& format) { return format.Class.Name == name; });
}

} // namespace platform
