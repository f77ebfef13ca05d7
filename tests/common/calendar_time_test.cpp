// Moments as a learner writes and reads them: dates and local times in the system's time zone,
// through TZ, around both daylight-saving changes of Berlin and New York, with Shanghai (no
// daylight saving) as a control.

#include "common/calendar_time.h"

#include <gtest/gtest.h>

#include <string>

#include "support/time_zone.h"

namespace lintora {
namespace {

using testing::ScopedTimeZone;

std::string Parsed(const char* text) {
    int64_t t = 0;
    const Status s = ParseIsoTime(text, &t);
    return s.ok() ? FormatUtcTime(t) : s.ToString();
}

TEST(CalendarTime, ADateIsTheStartOfTheLocalDayAndATimeWithoutOffsetIsLocal) {
    struct Case {
        const char* zone;
        const char* text;
        const char* utc;
    };
    const Case cases[] = {
        {"America/New_York", "2026-01-03", "2026-01-03T05:00:00Z"},
        {"Europe/Berlin", "2026-01-03", "2026-01-02T23:00:00Z"},
        {"Europe/Berlin", "2026-07-03", "2026-07-02T22:00:00Z"},
        {"Asia/Shanghai", "2026-01-03", "2026-01-02T16:00:00Z"},
        {"UTC", "2026-01-03", "2026-01-03T00:00:00Z"},
        // The days the clocks change begin before the change.
        {"America/New_York", "2026-03-08", "2026-03-08T05:00:00Z"},
        {"America/New_York", "2026-03-09", "2026-03-09T04:00:00Z"},
        {"Europe/Berlin", "2026-10-25", "2026-10-24T22:00:00Z"},
        {"Europe/Berlin", "2026-10-26", "2026-10-25T23:00:00Z"},
        {"America/New_York", "2026-01-03T08:00", "2026-01-03T13:00:00Z"},
        {"America/New_York", "2026-07-03T08:00:30.75", "2026-07-03T12:00:30Z"},
        {"Asia/Shanghai", "2026-01-03 08:00:00", "2026-01-03T00:00:00Z"},
        // An offset or Z is taken as given, whatever the zone.
        {"America/New_York", "2026-01-03T08:00:00Z", "2026-01-03T08:00:00Z"},
        {"America/New_York", "2026-01-03 16:00:00+08:00", "2026-01-03T08:00:00Z"},
        {"Asia/Shanghai", "2026-01-03T03:00-0500", "2026-01-03T08:00:00Z"},
        // Skipped local times land as far past the change as they were past it; repeated
        // ones are the first.
        {"Europe/Berlin", "2026-03-29T02:30", "2026-03-29T01:30:00Z"},
        {"America/New_York", "2026-03-08T02:30", "2026-03-08T07:30:00Z"},
        {"Europe/Berlin", "2026-10-25T02:30", "2026-10-25T00:30:00Z"},
        {"America/New_York", "2026-11-01T01:30", "2026-11-01T05:30:00Z"},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(Parsed(c.text), c.utc) << c.zone << " " << c.text;
    }
    ScopedTimeZone zone("Europe/Berlin");
    for (const char* bad : {"2026-02-30", "2026-01-03T24:00", "03.01.2026", "2026-01-03T08",
                            "2026-01-03T08:00+25:00", "2026-01-03 tomorrow"}) {
        int64_t t = 0;
        EXPECT_TRUE(ParseIsoTime(bad, &t).IsInvalidArgument()) << bad;
    }
}

TEST(CalendarTime, LocalDaysBeginAtLocalMidnightWithTheirOwnOffset) {
    struct Case {
        const char* zone;
        const char* date;
        const char* start;
    };
    const Case cases[] = {
        {"Europe/Berlin", "2026-03-29", "2026-03-29T00:00:00+01:00"},
        {"Europe/Berlin", "2026-03-30", "2026-03-30T00:00:00+02:00"},
        {"Europe/Berlin", "2026-10-25", "2026-10-25T00:00:00+02:00"},
        {"Europe/Berlin", "2026-10-26", "2026-10-26T00:00:00+01:00"},
        {"America/New_York", "2026-03-08", "2026-03-08T00:00:00-05:00"},
        {"America/New_York", "2026-11-02", "2026-11-02T00:00:00-05:00"},
        {"Asia/Shanghai", "2026-03-29", "2026-03-29T00:00:00+08:00"},
        // Cuba moves its clocks at midnight: that day begins at 01:00.
        {"America/Havana", "2026-03-08", "2026-03-08T01:00:00-04:00"},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        int64_t start = 0;
        ASSERT_TRUE(ParseIsoTime(c.date, &start).ok());
        const int64_t day = LocalDayNumber(start);
        EXPECT_EQ(LocalDayStart(day), start) << c.zone << " " << c.date;
        EXPECT_EQ(FormatLocalTime(LocalDayStart(day)), c.start) << c.zone << " " << c.date;
        EXPECT_EQ(LocalDayNumber(start - 1), day - 1) << c.zone << " " << c.date;
    }
}

}  // namespace
}  // namespace lintora
