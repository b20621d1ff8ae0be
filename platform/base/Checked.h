// Preconditions, and arithmetic on sizes and offsets that come from outside. Both throw in every
// build: a batch run reports the one file and goes on.
#pragma once

#include <concepts>
#include <stdexcept>
#include <utility>

namespace platform {

/// A broken precondition: a mistake of the caller, not of the data.
class EAssertionFailed : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

inline void Require(bool condition, const char* expectation)
{
    if (!condition) [[unlikely]]
        throw EAssertionFailed(expectation);
}

template <std::integral Result>
Result CheckedCast(std::integral auto value)
{
    if (!std::in_range<Result>(value))
        throw std::range_error("Range check error");
    return static_cast<Result>(value);
}

template <std::integral Result>
Result CheckedSum(std::integral auto... terms)
{
    Result sum = 0;
    if ((__builtin_add_overflow(sum, terms, &sum) || ...))
        throw std::overflow_error("Integer overflow");
    return sum;
}

template <std::integral Result>
Result CheckedProduct(std::integral auto... factors)
{
    Result product = 1;
    if ((__builtin_mul_overflow(product, factors, &product) || ...))
        throw std::overflow_error("Integer overflow");
    return product;
}

} // namespace platform
