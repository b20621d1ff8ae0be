// The text forms of Exif values.
#pragma once

#include "metadata/DateTime.h"
#include "metadata/exif/ExifTypes.h"
#include "platform/base/Bytes.h"

namespace metadata {

bool IsASCIIText(std::string_view text);

std::string DataToHex(platform::ByteView data);
/// One byte for every two characters; zeros from the first that is no hexadecimal digit.
platform::Bytes HexToData(std::string_view text);

/// Little-endian numbers or fractions as a list with commas.
std::string ElementsToText(TExifDataType type, platform::ByteView data);
/// Throws `std::invalid_argument` for an item that is no number, `std::range_error` for one that
/// does not fit the type.
platform::Bytes TextToElements(TExifDataType type, std::string_view text);

/// As in "2008:05:01 14:03:07"; all blanks without a value.
std::string DateTimeToExifText(std::optional<TDateTime> value);
std::optional<TDateTime> ExifTextToDateTime(std::string_view text);

std::string SubSecText(TDateTime value);
/// The text holds the digits behind the decimal point.
std::chrono::milliseconds SubSecValue(std::string_view text);

/// The one that the user's locale sets.
std::string_view DecimalSeparator();

} // namespace metadata
