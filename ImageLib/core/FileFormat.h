// The base class of the codecs, with the protocol of a load and of a save.
#pragma once

#include "ImageLib/core/ImageData.h"
#include "ImageLib/core/ImagingIO.h"
#include "ImageLib/core/Options.h"

#include <bitset>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace imaging {

/// A set of pixel formats.
class TImageFormats {
public:
    TImageFormats(std::initializer_list<TImageFormat> formats = {});

    void Add(TImageFormat format) { members_.set(static_cast<std::size_t>(format)); }
    bool Contains(TImageFormat format) const;

private:
    std::bitset<FormatNumberCount> members_;
};

struct FormatDescription {
    std::string_view Name = UnknownFormatName;
    std::string_view Masks; ///< Such as "*.tif,*.tiff".
    bool CanLoad = false;
    bool CanSave = false;
    bool IsMultiImage = false;
    TImageFormats SupportedFormats;                    ///< What the codec can write.
    int LargestSide = std::numeric_limits<int>::max(); ///< Of an image that the codec can write.
};

/// An image in a format that the codec can write: the caller's own, or a converted copy. It tests
/// false when there is no such format.
class CompatibleImage {
public:
    CompatibleImage() = default;
    explicit CompatibleImage(const TImageData& borrowed) : borrowed_(&borrowed) {}
    explicit CompatibleImage(TImageData&& converted) : converted_(std::move(converted)) {}

    explicit operator bool() const { return IsImageValid(**this); }
    const TImageData& operator*() const { return borrowed_ ? *borrowed_ : converted_; }
    const TImageData* operator->() const { return &**this; }

private:
    const TImageData* borrowed_ = nullptr;
    TImageData converted_;
};

class TImageFileFormat {
public:
    virtual ~TImageFileFormat() = default;
    TImageFileFormat(const TImageFileFormat&) = delete;
    TImageFileFormat& operator=(const TImageFileFormat&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<std::string>& Masks() const { return masks_; }
    /// Without their dots.
    const std::vector<std::string>& Extensions() const { return extensions_; }
    std::string DefaultExtension() const { return extensions_.empty() ? "" : extensions_.front(); }
    bool CanLoad() const { return canLoad_; }
    bool CanSave() const { return canSave_; }
    bool IsMultiImage() const { return isMultiImage_; }

    bool MatchesFileName(const std::filesystem::path& name) const;
    virtual TImageFormats GetSupportedFormats() const { return supportedFormats_; }
    virtual bool IsSupported(const TImageData& image) const;
    /// The longest side of an image that a save can write with the options in force. A save of a
    /// longer one throws EImageTooLarge.
    virtual int LargestSide() const { return largestSide_; }
    /// The pixel format that a save writes an image of the format in, with the options in force;
    /// Unknown when it cannot write one.
    TImageFormat SavedFormatOf(TImageFormat format) const;

    /// Whether the content at the handle's position looks like this format. The position stays.
    virtual bool TestFormat(IOHandle handle) const;

    /// Brings the codec's options into range before a save.
    virtual void ValidateOptions() {}

    // These four answer false for what the codec cannot take, and throw an EImagingError for any
    // other failure, after which a stream stands where it stood before.

    /// With `onlyFirst` the caller has no use for further images, but may still be given some.
    bool LoadFromFile(const std::filesystem::path& name, TDynImageDataArray& images, bool onlyFirst);
    bool LoadFromStream(platform::Stream& stream, TDynImageDataArray& images, bool onlyFirst);

    /// Unless it succeeds, a file of that name stays as it was. Several images in a format that holds
    /// one go into numbered files: out000.bmp, out001.bmp and so on.
    bool SaveToFile(const std::filesystem::path& name, ImageSpan images, bool onlyFirst);
    bool SaveToStream(platform::Stream& stream, ImageSpan images, bool onlyFirst);

protected:
    explicit TImageFileFormat(const FormatDescription& description);

    /// TestFormat has accepted the handle, and `images` is empty. All of its entries but the last
    /// must be finished at any time: they are what is kept of a load that runs into the LoadLimit.
    virtual bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst);

    /// Writes the image at `index`; a multi-image format writes `ImagesToSave`. They are valid.
    virtual bool SaveImages(IOHandle handle, ImageSpan images, int index);

    /// Converts a private copy, whose format `info` describes, to one of the supported formats.
    virtual void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const;

    /// For OptionLoadFormat and OptionSaveFormat.
    static std::optional<TImageFormat> FormatAskedForBy(OptionId option);

    CompatibleImage MakeCompatible(const TImageData& image) const;
    ImageSpan ImagesToSave(ImageSpan images) const
    {
        return images.subspan(firstIdx_, lastIdx_ - firstIdx_ + 1);
    }

private:
    static constexpr int AllImages = -1;

    static bool PostLoadCheck(TDynImageDataArray& images);
    void AddMasks(std::string_view text);
    bool Load(IOHandle handle, TDynImageDataArray& images, bool onlyFirst);
    bool PrepareSave(ImageSpan images, int& index);
    bool Save(platform::Stream& stream, ImageSpan images, int index);
    bool ReplaceFile(const std::filesystem::path& name, ImageSpan images, int index);

    std::string name_;
    std::vector<std::string> masks_;
    std::vector<std::string> extensions_;
    bool canLoad_;
    bool canSave_;
    bool isMultiImage_;
    TImageFormats supportedFormats_;
    int largestSide_;
    int firstIdx_ = 0;
    int lastIdx_ = 0;
};

} // namespace imaging
