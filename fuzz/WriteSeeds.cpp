// Fills the corpus folder of each fuzz target: with files that our own code writes, and with those
// of the given folders, sorted by their content.
// Usage: write_seeds CORPUS-FOLDER [FOLDER...]
#include "ImageLib/Startup.h"
#include "ImageLib/core/FormatRegistry.h"
#include "ImageLib/core/Imaging.h"
#include "app/logic/ConfigurationFile.h"
#include "app/logic/ImageFiles.h"
#include "metadata/exif/ReaderWriter.Exif.h"
#include "platform/base/FileReplacement.h"

namespace {

using namespace imaging;
namespace fs = std::filesystem;

class Corpus {
public:
    explicit Corpus(fs::path folder) : folder_(std::move(folder)) {}

    // Writes one seed below the target's folder, which is created on first use.
    void Add(std::string_view target, ByteView content) const
    {
        constexpr std::size_t LongestInput = 100'000;
        content = content.first(std::min(content.size(), LongestInput));
        // The name comes from the content after the cut, so equal seeds replace one another, and a
        // second run adds no duplicates. Two long files that share their first 100,000 bytes end
        // up as one seed.
        const std::size_t hash = std::hash<std::string_view>()(platform::AsText(content));
        fs::create_directories(folder_ / target);
        platform::ReplaceFile(folder_ / target / fmt::format("seed-{:x}", hash), content);
    }

private:
    fs::path folder_;
};

/// With runs of equal pixels and stretches without, for the coders that tell them apart.
TImageData Picture(TImageFormat format)
{
    // The colour depends on the larger coordinate, so row y begins with y + 1 equal pixels and
    // goes on with 11 - y that all differ. Row 0 has no run, row 7 has eight equal pixels and then
    // four others.
    TImageData image;
    NewImage(12, 8, DefaultImageFormat, image);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            SetPixel32(image, x, y, std::max(x, y) * 0x17293B4Du + 0xFF000000);
    return ConvertedImage(image, format);
}

/// Gives each option that chooses a layout another value for each variant.
void ChooseLayouts(int variant)
{
    for (const OptionId id : {OptionJpegProgressive, OptionBitmapRLE, OptionTargaRLE,
                              OptionMngLossyCompression, OptionJngLossyAlpha, OptionPgmSaveBinary,
                              OptionPpmSaveBinary, OptionJpeg2000LosslessCompression, OptionPsdSaveAsLayer})
        SetOption(id, variant % 2);
    // These two take the variant itself, 0 to 4, where the switches above only alternate.
    for (const OptionId id : {OptionPngPreFilter, OptionTiffCompression})
        SetOption(id, variant);
    // Halving first gives 0, 0, 1, 1, 0 against the 0, 1, 0, 1, 0 of OptionMngLossyCompression, so
    // the first four variants cover each pairing of the two.
    SetOption(OptionMngLossyAlpha, variant / 2 % 2);
}

void AddImagesOf(TImageFileFormat& codec, const Corpus& corpus)
{
    constexpr int Variants = 5;
    for (const TImageFormatInfo* info : FormatInfoTable) {
        // The table can hold null entries, which have to be skipped before the format is read.
        if (!info || !codec.GetSupportedFormats().Contains(info->Format))
            continue;
        // Two frames, so that codecs for several images write more than one.
        const std::array frames{Picture(info->Format), Picture(info->Format)};
        for (int variant = 0; variant < Variants; ++variant) {
            ChooseLayouts(variant);
            // A new stream for each variant keeps the bytes of one save, even a failed one, out of
            // the next seed.
            platform::MemoryStream file;
            if (codec.SaveToStream(file, frames, !codec.IsMultiImage()))
                corpus.Add(codec.DefaultExtension(), file.Data());
        }
    }
}

void AddIconAndMetadata(const Corpus& corpus)
{
    platform::MemoryStream icon;
    app::EncodeImageFile("seed.ico", Picture(DefaultImageFormat), icon);
    corpus.Add("ico", icon.Data());

    platform::MemoryStream jpeg;
    SaveImageToStream("jpg", jpeg, Picture(DefaultImageFormat));
    metadata::TExifData data;
    // New data starts with UpdateExisting and there is no XMP packet here yet, so the policy has
    // to change before Set is called.
    data.SetUpdatePolicy(metadata::TXMPUpdatePolicy::AddOrUpdate);
    data.Set(metadata::ExifProperty::Software, "Seed");
    // The picture serves as its own thumbnail, so the seed holds a JPEG within a JPEG.
    data.Thumbnail().Load(jpeg.Data());
    platform::MemoryStream photo;
    // Saving left the position at the end, and the rewrite reads the stream from here.
    jpeg.SetPosition(0);
    data.RewriteJPEGStream(jpeg, photo);
    corpus.Add("metadata", photo.Data());
}

// Uses the section and keys that the configuration target reads. One seed comes from our writer,
// with quotes and a negative number; the other is typed by hand, with a comment and spaces around
// the equals sign.
void AddConfiguration(const Corpus& corpus)
{
    app::ConfigurationFile file;
    file.WriteString("Section", "Text", "\"quoted\"");
    file.WriteBool("Section", "Flag", true);
    file.WriteInteger("Section", "Number", -7);
    file.WriteInteger("Other", "Number", 1);
    corpus.Add("vqx", file.Content());
    corpus.Add("vqx", platform::AsBytes("; comment\n[Section]\nText = plain\n"));
}

void AddFolder(const fs::path& folder, const Corpus& corpus)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        // Icons are tested first, and only other files go to format detection. An empty name means
        // an unknown format, and the file is left out.
        const std::string target = app::IsIconFile(entry) ? "ico" : DetectFileFormat(entry);
        if (!target.empty())
            corpus.Add(target, platform::ReadFile(entry));
        // A JPEG seeds two targets, the codec and the metadata reader.
        if (target == "jpg")
            corpus.Add("metadata", platform::ReadFile(entry));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return EXIT_FAILURE;
    // Has to come before the loop over the registered formats and before any picture is made.
    InitImaging();
    const Corpus corpus(argv[1]);
    for (int i = 0; i < GetFormatCount(); ++i)
        AddImagesOf(*GetFormatByIndex(i), corpus);
    AddIconAndMetadata(corpus);
    AddConfiguration(corpus);
    // With only the corpus folder given, argc is 2 and the span is empty.
    for (const char* folder : std::span(argv + 2, argv + argc))
        AddFolder(folder, corpus);
}
