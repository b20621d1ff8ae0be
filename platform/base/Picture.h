// Which class opens a picture file, for code that knows no file format.
#pragma once

#include "platform/base/Bitmap.h"
#include "platform/base/Stream.h"

#include <memory>
#include <string>

namespace platform {

/// A bitmap with a file format.
class Graphic : public Bitmap {
public:
    using Bitmap::Bitmap;
    virtual ~Graphic() = default;

    virtual void LoadFromStream(Stream& stream) = 0;
    virtual void SaveToStream(Stream& stream) = 0;
};

struct GraphicClass {
    std::string_view Name;
    std::unique_ptr<Graphic> (*Create)();
};

struct PictureFormat {
    std::string Extension; ///< Without the dot.
    std::string Description;
    GraphicClass Class;
};

void RegisterPictureFormat(PictureFormat format);
/// In the order of registration.
const std::vector<PictureFormat>& PictureFormats();

// Both give null when nothing is registered, and else go by the latest registration.
std::unique_ptr<Graphic> CreateGraphicForExtension(std::string_view extension);
std::unique_ptr<Graphic> CreateGraphicOfClass(std::string_view name);

} // namespace platform
