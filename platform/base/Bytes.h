// Byte containers, and numbers stored in either byte order.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using ByteSpan = std::span<std::uint8_t>;

// The result only borrows the memory of the text, which must outlive it and stay unmoved. The same
// holds for the bytes behind `AsText`.
inline ByteView AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// The value that lies at `source`, which need not be aligned.
template <class T>
T Load(const std::uint8_t* source)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    // The caller must make sure that `sizeof(T)` bytes can be read here, as no length is passed in
    // to check. Copying them, rather than casting the pointer, keeps odd addresses well defined.
    std::memcpy(static_cast<void*>(&value), source, sizeof value);
    return value;
}

template <class T>
void Store(std::uint8_t* target, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(target, &value, sizeof value);
}

// Turns 0x1234 into 0x3412. The bit casts let floating-point values take the same path as integers
// of their size.
template <class T>
constexpr T ByteSwapped(T value)
{
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (sizeof(T) == 1)
        return value;
    else if constexpr (sizeof(T) == 2)
        return std::bit_cast<T>(__builtin_bswap16(std::bit_cast<std::uint16_t>(value)));
    else if constexpr (sizeof(T) == 4)
        return std::bit_cast<T>(__builtin_bswap32(std::bit_cast<std::uint32_t>(value)));
    else
        return std::bit_cast<T>(__builtin_bswap64(std::bit_cast<std::uint64_t>(value)));
}

// On a little-endian machine the bytes 12 34, loaded as a big-endian 16-bit number, first come out
// as 0x3412 and are then swapped to 0x1234.
template <class T>
T Load(const std::uint8_t* source, std::endian order)
{
    const T value = Load<T>(source);
    return order == std::endian::native ? value : ByteSwapped(value);
}

template <class T>
void Store(std::uint8_t* target, T value, std::endian order)
{
    Store(target, order == std::endian::native ? value : ByteSwapped(value));
}

template <class T>
T LoadLE(const std::uint8_t* source)
{
    return Load<T>(source, std::endian::little);
}

template <class T>
T LoadBE(const std::uint8_t* source)
{
    return Load<T>(source, std::endian::big);
}

// The type of the value decides how many bytes are written: a plain `5` is an `int` and takes
// four, so narrower fields need a cast or an explicit `T`.
template <class T>
void StoreLE(std::uint8_t* target, T value)
{
    Store(target, value, std::endian::little);
}

template <class T>
void StoreBE(std::uint8_t* target, T value)
{
    Store(target, value, std::endian::big);
}

inline void Append(Bytes& bytes, ByteView more)
{
    // `more` must not be a view of `bytes` itself, because growing the vector can move the memory
    // it points to.
    bytes.insert(bytes.end(), more.begin(), more.end());
}

} // namespace platform
