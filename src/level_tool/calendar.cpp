/*
 * Converts dates to day numbers and back with integer arithmetic on 400-year eras of 146097 days,
 * whose years begin in March. dayNumber and dateOfDay undo each other, both shifted by kEpoch. The
 * divisions round toward zero, so they count on years and shifted days that are not negative.
 */
#include "level_tool/calendar.h"

#include <cstdio>

namespace levels {

namespace {
constexpr bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// Days from 0000-03-01 to the date, with March as the first month so February's leap day ends
// the year: the usual way to count Gregorian days without tables.
constexpr long daysFromEra(int y, int m, int d) {
    // January and February belong to the March year before.
    y -= m <= 2;
    const long era = y / 400;
    const long yearOfEra = y - era * 400;
    // The month term counts the days before a month: 31 for April, 61 for May.
    const long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}
constexpr long kEpoch = daysFromEra(1970, 1, 1);
}  // namespace

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && leap(year));
}

std::optional<Date> parseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // The digit test above means stoi cannot throw here. Month 13 is refused below because
    // daysInMonth gives 0 for it.
    Date d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
           std::stoi(text.substr(8, 2))};
    if (d.year < kFirstYear || d.year > kLastYear || d.day < 1 ||
        d.day > daysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

std::string dateText(const Date& d) {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", d.year, d.month, d.day);
    return out;
}

long dayNumber(const Date& d) {
    return daysFromEra(d.year, d.month, d.day) - kEpoch;
}

Date dateOfDay(long day) {
    const long z = day + kEpoch;
    const long era = z / 146097;
    const long dayOfEra = z - era * 146097;
    // The corrections take out the leap days before dividing: day 1460 of an era gives 1459 / 365
    // = 3, so February 29 stays in year 3 as its day 365.
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    const int d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 becomes January and the next line adds the year back.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yearOfEra + era * 400 + (m <= 2));
    return {y, m, d};
}

}  // namespace levels
