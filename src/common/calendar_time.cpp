#include "common/calendar_time.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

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

}  // namespace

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
    int64_t offset = 0;
    if (Take(text, &pos, 'Z') || Take(text, &pos, 'z')) {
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
    *seconds = DaysFromCivil(year, unsigned(month), unsigned(day)) * kDay + hour * 3600 +
               minute * 60 + second - offset;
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

int64_t LocalDayStart(int64_t day_number) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day_number))};
    std::tm local{};
    local.tm_year = int(date.year()) - 1900;
    local.tm_mon = int(unsigned(date.month())) - 1;
    local.tm_mday = int(unsigned(date.day()));
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    return t == std::time_t(-1) ? day_number * kDay : static_cast<int64_t>(t);
}

}  // namespace lintora
