#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora {

// Moments are whole seconds since 1970-01-01T00:00:00Z.

// "2026-01-04T08:00:00Z".
std::string FormatUtcTime(int64_t seconds);

// Reads an ISO 8601 time: "2026-01-04", "2026-01-04T08:00", "2026-01-04T08:00:00Z",
// "2026-01-04 16:00:00+08:00" (fractions of a second are dropped).  A time without a zone is
// taken as UTC, so a replayed command means the same moment on every machine.
Status ParseIsoTime(std::string_view text, int64_t* seconds);

// The current moment.
int64_t NowSeconds();

// The learner's calendar day of a moment (in the system's time zone), counted from
// 1970-01-01, and the moment that day begins.  Reviews are planned in whole local days.
int64_t LocalDayNumber(int64_t seconds);
int64_t LocalDayStart(int64_t day_number);

}  // namespace lintora
