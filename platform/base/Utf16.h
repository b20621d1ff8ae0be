#pragma once

#include "platform/base/Bytes.h"

#include <string>
#include <string_view>

namespace platform {

/// A byte that is not part of a UTF-8 sequence is read as Latin-1.
std::u16string ToUtf16(std::string_view utf8);
/// Half a surrogate pair becomes the replacement character.
std::string ToUtf8(std::u16string_view text);

/// An odd byte at the end is ignored.
std::u16string LoadUtf16LE(ByteView bytes);
void AppendUtf16LE(Bytes& bytes, std::u16string_view text);

} // namespace platform
