// Days of the calendar as the daily levels count them: a date written "YYYY-MM-DD" and the
// whole number of its day (days since 1970-01-01), both ways, for any Gregorian date from the
// year 1970 to 9999. Pure arithmetic, the same in every build, so every device agrees on which
// day a date is.
#pragma once

#include <optional>
#include <string>

namespace levels {

struct Date {
    int year = 1970, month = 1, day = 1;
    bool operator==(const Date&) const = default;
};

inline constexpr int kFirstYear = 1970, kLastYear = 9999;

// The date "YYYY-MM-DD" names (four digits, two, two; a day the month has); nothing otherwise.
std::optional<Date> parseDate(const std::string& text);
// "YYYY-MM-DD".
std::string dateText(const Date& d);
// Days since 1970-01-01 (that day is 0).
long dayNumber(const Date& d);
// The date of a day number (0 to the last day of 9999).
Date dateOfDay(long day);
// The number of days in a month of a year.
int daysInMonth(int year, int month);

}  // namespace levels
