#pragma once

#include "platform/base/Stream.h"

#include <functional>

namespace platform {

/// A small JPEG picture. It keeps the bytes that it was loaded from and saves them unchanged; only
/// redrawing it decodes anything. Data that libjpeg rejects are an ELibJpegError.
class TJPEGImage {
public:
    TJPEGImage() = default;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    bool Empty() const { return content_.Jpeg.empty() && content_.Pixels.empty(); }
    int Width() const { return content_.Width; }
    int Height() const { return content_.Height; }

    void Load(Bytes jpeg);
    void Assign(const TJPEGImage& source);
    /// Becomes the source, which may be this picture, drawn at another size.
    void AssignStretched(const TJPEGImage& source, int width, int height);
    void SaveToStream(Stream& stream) const;

    /// From 1 to 100; it applies to a redrawn picture.
    int CompressionQuality = 90;
    std::function<void()> OnChange;

private:
    struct Content {
        int Width = 0;
        int Height = 0;
        Bytes Jpeg;
        Bytes Pixels; ///< Red, green and blue, top row first; in place of `Jpeg` once redrawn.
    };

    Content Decoded(int leastWidth, int leastHeight) const;
    void Replace(Content content);

    Content content_;
};

} // namespace platform
