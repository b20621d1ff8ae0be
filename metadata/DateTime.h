#pragma once

#include <chrono>
#include <optional>

namespace metadata {

/// What a calendar and a clock showed, in no particular time zone.
using TDateTime = std::chrono::local_time<std::chrono::milliseconds>;

/// The parts of a TDateTime as people write them.
struct DateTimeFields {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

DateTimeFields FieldsOf(TDateTime value);
/// Gives nothing for a day or a time that does not exist, and outside the years 1 to 9999.
std::optional<TDateTime> DateTimeOf(const DateTimeFields& fields);

} // namespace metadata
