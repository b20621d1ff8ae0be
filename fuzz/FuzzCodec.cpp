/*
 * Loads one input with the codec that FUZZED_EXTENSION selects at build time, then converts and
 * resizes the last image. Where the codec can save, the result is saved and loaded again. A
 * refused input ends the run quietly, but after the load a failed check ends the process.
 */
#include "fuzz/Harness.h"

#include "ImageLib/core/FormatRegistry.h"

using namespace imaging;

void fuzz::TryInput(ByteView input)
{
    TImageFileFormat& codec = *FindFormatByExtension(FUZZED_EXTENSION);
    platform::MemoryStream file({input.begin(), input.end()});
    TDynImageDataArray images;
    bool loaded = false;

    // Half of the inputs are loaded as the application does it, the others with all that they hold.
    const bool asApplication = input.size() % 2 == 0;
    SetOption(OptionLoadFormat, asApplication ? static_cast<OptionValue>(TImageFormat::A8R8G8B8) : 0);
    if (!Accepts([&] { loaded = codec.LoadFromStream(file, images, asApplication); }) || !loaded)
        return;

    const TImageData resized = ConvertedAndResized(images.back());
    if (!codec.CanSave())
        return;
    platform::MemoryStream saved;
    Check(codec.SaveToStream(saved, {&resized, 1}, true), "a resized image can be saved");
    // Without the rewind the reload would start behind the saved bytes.
    saved.SetPosition(0);
    Check(codec.LoadFromStream(saved, images, true), "what was saved can be loaded");
    Check(images.front().Whole() == resized.Whole(), "it has the size that was saved");
}
