#include "tests/support/ColorProfiles.h"

#include "platform/base/FileStream.h"
#include "tests/support/Tools.h"

#include <stdexcept>

namespace support {

using platform::Bytes;
using platform::LoadBE;
using platform::StoreBE;

Bytes GrownProfile(const std::filesystem::path& profile, std::size_t size)
{
    constexpr std::size_t TagCountOffset = 128;
    constexpr std::size_t TagEntrySize = 12;
    constexpr std::size_t IdOffset = 84;
    constexpr std::size_t IdSize = 16;

    const Bytes original = platform::ReadFile(profile);
    const std::uint32_t count = LoadBE<std::uint32_t>(&original[TagCountOffset]);
    const std::size_t tableEnd = TagCountOffset + 4 + count * TagEntrySize;

    // A new entry at the end of the table moves all tag data on by its size.
    Bytes grown(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    grown.resize(tableEnd + TagEntrySize);
    grown.insert(grown.end(), original.begin() + static_cast<std::ptrdiff_t>(tableEnd), original.end());
    for (std::size_t entry = TagCountOffset + 4; entry < tableEnd; entry += TagEntrySize)
        StoreBE(&grown[entry + 4], LoadBE<std::uint32_t>(&grown[entry + 4]) + std::uint32_t{TagEntrySize});
    grown.resize((grown.size() + 3) / 4 * 4);

    // A tag of the type for data of any kind, binary ones by its flag.
    const std::size_t tagOffset = grown.size();
    if (size < tagOffset + 12)
        throw std::invalid_argument("the profile would shrink");
    platform::Append(grown, platform::AsBytes({"data\0\0\0\0\0\0\0\1", 12}));
    for (std::size_t at = grown.size(); at < size; ++at)
        grown.push_back(static_cast<std::uint8_t>(at * 7 % 251));

    const std::size_t entry = tableEnd;
    std::copy_n("zzzz", 4, &grown[entry]);
    StoreBE(&grown[entry + 4], static_cast<std::uint32_t>(tagOffset));
    StoreBE(&grown[entry + 8], static_cast<std::uint32_t>(size - tagOffset));
    StoreBE(&grown[TagCountOffset], count + 1);
    StoreBE(&grown[0], static_cast<std::uint32_t>(size));
    std::fill_n(&grown[IdOffset], IdSize, 0);
    return grown;
}

Bytes EmbeddedProfile(const std::filesystem::path& file)
{
    const std::string profile = RunTool({"exiftool", "-b", "-ICC_Profile", file});
    return {profile.begin(), profile.end()};
}

} // namespace support
