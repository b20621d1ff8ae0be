/*
 * Builds profiles of a chosen size, or with a spoilt field, by patching big-endian fields of a
 * real profile in memory, and moves profiles into and out of image files by running exiftool.
 * Embedding ends with a check: the files are read back through the batch extraction and compared
 * byte for byte. The exchange goes through helper files beside the images, which are removed again
 * when the run succeeds.
 */
#include "tests/support/ColorProfiles.h"

#include "platform/base/FileStream.h"
#include "tests/support/Files.h"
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
    // The table is a 4-byte count followed by entries of 12 bytes: signature, offset and size,
    // four bytes each. With 10 tags it ends at 128 + 4 + 120 = 252.
    const std::size_t tableEnd = TagCountOffset + 4 + count * TagEntrySize;

    // A new entry at the end of the table moves all tag data on by its size.
    Bytes grown(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    grown.resize(tableEnd + TagEntrySize);
    grown.insert(grown.end(), original.begin() + static_cast<std::ptrdiff_t>(tableEnd), original.end());
    // Offsets count from the start of the profile, so each old one grows by 12 along with its
    // data. The loop stops before the new entry, which is still zero and is filled in last.
    for (std::size_t entry = TagCountOffset + 4; entry < tableEnd; entry += TagEntrySize)
        StoreBE(&grown[entry + 4], LoadBE<std::uint32_t>(&grown[entry + 4]) + std::uint32_t{TagEntrySize});
    // Tag data has to start at a multiple of four, so a length of 1001 is padded to 1004.
    grown.resize((grown.size() + 3) / 4 * 4);

    // A tag of the type for data of any kind, binary ones by its flag.
    const std::size_t tagOffset = grown.size();
    // The new tag needs 12 bytes for its type, four reserved bytes and the flag; the filler may be
    // empty.
    if (size < tagOffset + 12)
        throw std::invalid_argument("the profile would shrink");
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    platform::Append(grown, platform::AsBytes({"data\0\0\0\0\0\0\0\1", 12}));
    // The filler repeats only every 251 bytes, out of step with blocks of a power of two, so that
    // a lost or swapped block shows.
    for (std::size_t at = grown.size(); at < size; ++at)
        grown.push_back(static_cast<std::uint8_t>(at * 7 % 251));

    const std::size_t entry = tableEnd;
    std::copy_n("zzzz", 4, &grown[entry]);
    StoreBE(&grown[entry + 4], static_cast<std::uint32_t>(tagOffset));
    StoreBE(&grown[entry + 8], static_cast<std::uint32_t>(size - tagOffset));
    StoreBE(&grown[TagCountOffset], count + 1);
    StoreBE(&grown[0], static_cast<std::uint32_t>(size));
    // An ID of zeros means that none was computed; the old one would no longer match the changed
    // bytes.
    std::fill_n(&grown[IdOffset], IdSize, 0);
    return grown;
}

Bytes EmbeddedProfile(const std::filesystem::path& file)
{
    const std::string profile = RunTool({"exiftool", "-b", "-ICC_Profile", file});
    return {profile.begin(), profile.end()};
}

std::vector<DamagedProfile> DamagedProfiles(const std::filesystem::path& profile)
{
    // A proper profile has "acsp" here, so the damage below changes just the last letter.
    constexpr std::size_t SignatureOffset = 36;
    // The low 16 bits of 65,536 are zero, so a reader that looks at those alone sees a valid
    // intent.
    constexpr std::size_t RenderingIntentOffset = 64;
    constexpr std::size_t TagCountOffset = 128;
    // Behind the 4-byte count and the 4-byte signature of the first entry, thus at 136.
    constexpr std::size_t FirstTagOffset = TagCountOffset + 8;

    const Bytes original = platform::ReadFile(profile);
    // Each call starts from a fresh copy of the original, so the damages don't add up.
    const auto damaged = [&](const char* damage, std::size_t offset, std::uint32_t value) {
        DamagedProfile result{damage, original};
        StoreBE(&result.Profile[offset], value);
        return result;
    };
    // This one needs a size as well: 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which looks as if the
    // tag ended inside the profile.
    DamagedProfile wrapped = damaged("a tag offset that wraps around", FirstTagOffset, 0xFFFF'FFF0);
    StoreBE(&wrapped.Profile[FirstTagOffset + 4], std::uint32_t{0x20});
    return {
        damaged("the signature \"acsq\"", SignatureOffset, 0x6163'7371),
        damaged("rendering intent 65,536", RenderingIntentOffset, 0x1'0000),
        damaged("a tag count of 0x0FFFFFFF", TagCountOffset, 0x0FFF'FFFF),
        damaged("a tag offset beyond the end", FirstTagOffset, static_cast<std::uint32_t>(original.size())),
        std::move(wrapped)};
}

std::vector<Bytes> EmbeddedProfiles(const std::vector<std::filesystem::path>& files)
{
    // exiftool writes each profile beside its file, and nothing for a file without one.
    const auto found = [](std::filesystem::path file) { return file += ".found"; };
    // The pattern stands for folder, name and extension, so a/b.png gives a/b.png.found, the same
    // name that the lambda builds.
    std::vector<std::string> arguments{"exiftool", "-q", "-q", "-b", "-ICC_Profile", "-w!", "%d%f.%e.found"};
    for (const std::filesystem::path& file : files) {
        // A leftover from an earlier run would pass for the profile of a file that has none.
        std::filesystem::remove(found(file));
        arguments.push_back(file);
    }
    RunTool(arguments);

    std::vector<Bytes> profiles;
    for (const std::filesystem::path& file : files) {
        // There is one result for each file, in the order given, which lets EmbedProfiles compare
        // by index.
        profiles.push_back(std::filesystem::exists(found(file)) ? platform::ReadFile(found(file)) : Bytes());
        std::filesystem::remove(found(file));
    }
    return profiles;
}

// The list must not be empty, since the argument file is named after its first file.
void EmbedProfiles(const std::vector<std::pair<std::filesystem::path, Bytes>>& profiles)
{
    // One command a file in an argument file, one argument a line.
    std::string commands;
    std::vector<std::filesystem::path> files;
    for (const auto& [file, profile] : profiles) {
        const std::filesystem::path profileFile = WriteFile(file.native() + ".icc", profile);
        // With "<=" exiftool takes the value from a file. Paths must not hold a line break, which
        // would split them into two arguments.
        commands += "-q\n-q\n-overwrite_original\n-ICC_Profile<=" + profileFile.native() + "\n" +
                    file.native() + "\n-execute\n";
        files.push_back(file);
    }
    const std::filesystem::path commandFile = WriteFile(files.front().native() + ".args", commands);
    RunTool({"exiftool", "-@", commandFile});

    std::filesystem::remove(commandFile);
    const std::vector<Bytes> stored = EmbeddedProfiles(files);
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        std::filesystem::remove(files[i].native() + ".icc");
        if (stored[i] != profiles[i].second)
            throw std::runtime_error("exiftool stored another profile in " + files[i].native());
    }
}

} // namespace support
