#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora {

// Moments are whole seconds since 1970-01-01T00:00:00Z.

// "2026-01-04T08:00:00Z".
std::string FormatUtcTime(int64_t seconds);

// "2026-01-04T00:00:00+08:00": the moment in the system's time zone, with its offset.
std::string FormatLocalTime(int64_t seconds);

// Reads an ISO 8601 time as a learner means it: a date alone ("2026-01-04") is the start of
// that local day; a time without an offset ("2026-01-04T08:00") is local time; with an offset
// or Z ("2026-01-04T08:00:00Z", "2026-01-04 16:00:00+08:00") it is that moment.  Fractions of a
// second are dropped.  A local time skipped by a daylight-saving change reads as the moment the
// clocks were moved past it (02:30 becomes 03:30 in spring); one that happens twice reads as
// the first.
Status ParseIsoTime(std::string_view text, int64_t* seconds);

// The current moment.
int64_t NowSeconds();

// The learner's calendar day of a moment (in the system's time zone), counted from
// 1970-01-01, and the moment that day begins.  Reviews are planned in whole local days.
int64_t LocalDayNumber(int64_t seconds);
int64_t LocalDayStart(int64_t day_number);

}  // namespace lintora
