/*
 * Keeps a map from option ids to the fields that hold the values, and a stack of saved values.
 * Setting and reading go through the map straight to the field, so code that owns the field sees a
 * change at once. PushOptions copies the current values of the registered fields, and PopOptions
 * writes the latest copy back; ScopedOptions ties the two to a scope.
 */
#include "ImageLib/core/Options.h"

#include "ImageLib/pixels/ImagingFormats.h"
#include "ImageLib/pixels/Kernels.h"

#include <algorithm>
#include <map>
#include <vector>

namespace imaging {
namespace {

using TOptionArray = std::map<int, OptionValue*>;
using TOptionValueArray = std::vector<std::pair<OptionValue*, OptionValue>>;
using TOptionStack = std::vector<TOptionValueArray>;

constexpr std::size_t StackDepth = 8;

// Built on first use, so an option can be registered while other static objects are still being
// constructed.
TOptionArray& Options()
{
    static TOptionArray options;
    return options;
}

TOptionStack& OptionStack()
{
    static TOptionStack stack;
    return stack;
}

OptionValue* FieldOf(int id)
{
    const auto found = Options().find(id);
    return found != Options().end() ? found->second : nullptr;
}

OptionValue ClampOption(int id, OptionValue value)
{
    switch (id) {
    case OptionColorReductionMask:
        return std::clamp(value, 0, 255);
    case OptionLoadFormat:
    case OptionSaveFormat:
        // An unknown format falls back to 0, which asks for no conversion.
        return IsValidFormat(TImageFormat{value}) ? value : 0;
    case OptionResampleFilter:
        return std::clamp<OptionValue>(value, 0, KernelFunctions.size() - 1);
    default:
        return value;
    }
}

} // namespace

bool RegisterOption(int id, OptionValue* field)
{
    Require(field, "an option needs a field");
    // `emplace` leaves an existing entry alone, so a taken id gives false, as does a negative one.
    return id >= 0 && Options().emplace(id, field).second;
}

void RegisterCoreOptions()
{
    // Static, because the map keeps their addresses. A second call changes neither the bindings
    // nor the values.
    static OptionValue colorReductionMask = 255;
    static OptionValue loadFormat = 0;
    static OptionValue saveFormat = 0;
    static auto resampleFilter = static_cast<OptionValue>(Kernel::Triangle);

    RegisterOption(OptionColorReductionMask, &colorReductionMask);
    RegisterOption(OptionLoadFormat, &loadFormat);
    RegisterOption(OptionSaveFormat, &saveFormat);
    RegisterOption(OptionResampleFilter, &resampleFilter);
}

bool SetOption(int id, OptionValue value)
{
    OptionValue* field = FieldOf(id);
    if (field)
        *field = ClampOption(id, value);
    return field;
}

OptionValue GetOption(int id)
{
    const OptionValue* field = FieldOf(id);
    return field ? *field : InvalidOption;
}

bool PushOptions()
{
    if (OptionStack().size() >= StackDepth)
        return false;
    TOptionValueArray level;
    // Stores the fields themselves, so an option registered after this point is not touched by the
    // matching pop.
    for (const auto& [id, field] : Options())
        level.emplace_back(field, *field);
    OptionStack().push_back(std::move(level));
    return true;
}

bool PopOptions()
{
    if (OptionStack().empty())
        return false;
    for (const auto& [field, value] : OptionStack().back())
        *field = value;
    OptionStack().pop_back();
    return true;
}

ScopedOptions::ScopedOptions()
{
    Require(PushOptions(), "the option stack must have a level left");
}

// Restores whatever level is on top, so pushes made within the scope must be popped before it
// ends.
ScopedOptions::~ScopedOptions()
{
    PopOptions();
}

} // namespace imaging
