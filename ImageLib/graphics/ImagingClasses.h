// An image record as an object that tells of its changes.
#pragma once

#include "ImageLib/core/ImageData.h"
#include "platform/base/Stream.h"

#include <filesystem>
#include <functional>

namespace imaging {

class TBaseImage {
public:
    virtual ~TBaseImage() = default;
    TBaseImage(const TBaseImage&) = delete;
    TBaseImage& operator=(const TBaseImage&) = delete;

    /// The record that the object shows at present.
    TImageData& ImageData() { return *imageDataPointer_; }
    const TImageData& ImageData() const { return *imageDataPointer_; }

    // These three tell of the change only when they end with a valid image.
    void RecreateImageData(int width, int height, TImageFormat format);
    virtual void LoadFromFile(const std::filesystem::path& name);
    virtual void LoadFromStream(platform::Stream& stream);

    /// False for a record that is not valid.
    bool SaveToStream(std::string_view extension, platform::Stream& stream) const;

    /// The record was replaced, which changes the pixels too.
    void DoDataSizeChanged();
    void DoPixelsChanged();

    std::function<void(TBaseImage&)> OnDataSizeChanged;
    std::function<void(TBaseImage&)> OnPixelsChanged;

protected:
    /// The record need not be constructed yet.
    explicit TBaseImage(TImageData* shown) : imageDataPointer_(shown) {}

private:
    TImageData* imageDataPointer_;
};

class TSingleImage : public TBaseImage {
public:
    /// A blank image of 16 x 16 in the default format.
    TSingleImage();

    /// Copies the record. One that is not valid gives the blank image.
    void CreateFromData(const TImageData& data);
    /// Null gives the blank image.
    void Assign(const TSingleImage* source);

private:
    void Reset();

    TImageData imageSingle_;
};

} // namespace imaging
