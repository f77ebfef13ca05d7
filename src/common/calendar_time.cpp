#include "common/calendar_time.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace lintora {
namespace {

constexpr int64_t kDay = 86400;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    return std::chrono::sys_days(std::chrono::year_month_day(
                                     std::chrono::year(static_cast<int>(y)),
                                     std::chrono::month(m), std::chrono::day(d)))
        .time_since_epoch()
        .count();
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly `width` digits at *pos.
bool Digits(std::string_view text, size_t* pos, size_t width, int* value) {
    if (*pos + width > text.size()) return false;
    for (size_t i = 0; i < width; ++i) {
        if (text[*pos + i] < '0' || text[*pos + i] > '9') return false;
    }
    std::from_chars(text.data() + *pos, text.data() + *pos + width, *value);
    *pos += width;
    return true;
}

bool Take(std::string_view text, size_t* pos, char c) {
    if (*pos < text.size() && text[*pos] == c) {
        ++*pos;
        return true;
    }
    return false;
}

// Seconds the system's time zone is ahead of UTC at a moment.
int64_t UtcOffset(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    return localtime_r(&t, &local) == nullptr ? 0 : static_cast<int64_t>(local.tm_gmtoff);
}

// The moment a local wall-clock time (written as seconds since 1970 as if it were UTC) names.
// Zones change their offset at most once within a day or so, so the offsets a day before and
// a day after are the only candidates.  A time that happens twice is the first; one that a
// change skips is read with the offset before the change, which lands as far past the change
// as the time was past it.
int64_t LocalMoment(int64_t wall) {
    const int64_t before = wall - UtcOffset(wall - kDay);
    const int64_t after = wall - UtcOffset(wall + kDay);
    const bool before_fits = before + UtcOffset(before) == wall;
    const bool after_fits = after + UtcOffset(after) == wall;
    if (before_fits && after_fits) return std::min(before, after);
    if (after_fits) return after;
    return before;
}

}  // namespace

std::string FormatLocalTime(int64_t seconds) {
    const int64_t offset = UtcOffset(seconds);
    std::string text = FormatUtcTime(seconds + offset);
    text.pop_back();  // the Z
    char zone[8];
    const int64_t minutes = (offset < 0 ? -offset : offset) / 60;
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', int(minutes / 60),
                  int(minutes % 60));
    return text + zone;
}

std::string FormatUtcTime(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, kDay);
    const int64_t rest = seconds - days * kDay;
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(rest / 3600),
                  int(rest / 60 % 60), int(rest % 60));
    return text;
}

Status ParseIsoTime(std::string_view text, int64_t* seconds) {
    const auto bad = [&] {
        return Status::InvalidArgument("'" + std::string(text) +
                                       "' is not an ISO 8601 time (e.g. 2026-01-04T08:00:00Z)");
    };
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, &pos, 4, &year) || !Take(text, &pos, '-') ||
        !Digits(text, &pos, 2, &month) || !Take(text, &pos, '-') || !Digits(text, &pos, 2, &day)) {
        return bad();
    }
    if (Take(text, &pos, 'T') || Take(text, &pos, ' ')) {
        if (!Digits(text, &pos, 2, &hour) || !Take(text, &pos, ':') ||
            !Digits(text, &pos, 2, &minute)) {
            return bad();
        }
        if (Take(text, &pos, ':')) {
            if (!Digits(text, &pos, 2, &second)) return bad();
            if (Take(text, &pos, '.') || Take(text, &pos, ',')) {
                const size_t start = pos;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
                if (pos == start) return bad();
            }
        }
    }
    std::optional<int64_t> offset;
    if (Take(text, &pos, 'Z') || Take(text, &pos, 'z')) {
        offset = 0;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos++] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!Digits(text, &pos, 2, &oh)) return bad();
        Take(text, &pos, ':');
        if (pos < text.size() && !Digits(text, &pos, 2, &om)) return bad();
        if (oh > 23 || om > 59) return bad();
        offset = sign * (oh * 3600 + om * 60);
    }
    if (pos != text.size()) return bad();
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // 24:00 is not accepted; a leap second reads as the next minute's first second.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return bad();
    const int64_t wall = DaysFromCivil(year, unsigned(month), unsigned(day)) * kDay +
                         hour * 3600 + minute * 60 + second;
    *seconds = offset ? wall - *offset : LocalMoment(wall);
    return Status::Ok();
}

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t LocalDayNumber(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return FloorDiv(seconds, kDay);
    return DaysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1),
                         unsigned(local.tm_mday));
}

int64_t LocalDayStart(int64_t day_number) { return LocalMoment(day_number * kDay); }

}  // namespace lintora
