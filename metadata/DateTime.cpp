/*
 * Converts between a point in local time and its separate calendar and clock fields. FieldsOf
 * splits at midnight, DateTimeOf checks the fields and adds them up again, and neither involves a
 * time zone.
 */
#include "metadata/DateTime.h"

namespace metadata {

using namespace std::chrono;

DateTimeFields FieldsOf(TDateTime value)
{
    // Rounding down keeps the time of day from going negative before 1970: one hour before the
    // epoch becomes 31 December 1969, 23:00.
    const local_days midnight = floor<days>(value);
    const year_month_day date(midnight);
    const hh_mm_ss time(value - midnight);
    return {.Year = static_cast<int>(date.year()),
            .Month = static_cast<int>(static_cast<unsigned>(date.month())),
            .Day = static_cast<int>(static_cast<unsigned>(date.day())),
            .Hour = static_cast<int>(time.hours().count()),
            .Minute = static_cast<int>(time.minutes().count()),
            .Second = static_cast<int>(time.seconds().count()),
            .Millisecond = static_cast<int>(time.subseconds().count())};
}

std::optional<TDateTime> DateTimeOf(const DateTimeFields& fields)
{
    const auto within = [](int value, int least, int most) { return value >= least && value <= most; };
    const year_month_day date = year(fields.Year) / fields.Month / fields.Day;
    // The ranges are tested on the ints, since the chrono types are narrower and may not keep a
    // month of 257 as it is. What remains for date.ok() is a day that its month lacks, such as 30
    // February.
    const bool exists = within(fields.Year, 1, 9999) && within(fields.Month, 1, 12) &&
                        within(fields.Day, 1, 31) && date.ok() && within(fields.Hour, 0, 23) &&
                        within(fields.Minute, 0, 59) && within(fields.Second, 0, 59) &&
                        within(fields.Millisecond, 0, 999);
    if (!exists)
        return std::nullopt;
    return local_days(date) + hours(fields.Hour) + minutes(fields.Minute) + seconds(fields.Second) +
           milliseconds(fields.Millisecond);
}

} // namespace metadata
