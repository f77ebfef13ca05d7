#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::wordbank {

// A parsed selection query.  The store understands exactly the shapes its own query texts
// take:
//   select * from T order by [序号]
//   select * from T where [序号] between A and B order by [序号]
//   select * from T where [序号] between A and B and [过滤] = 'x' order by [序号]
// Keywords are matched without regard to case and blanks may be repeated.
struct WordQuery {
    std::string table;
    struct Range {
        int64_t start = 0;
        int64_t end = 0;
    };
    std::optional<Range> range;       // inclusive, numeric on [序号]
    std::optional<std::string> flag;  // text equality on [过滤]
};

Status ParseWordQuery(std::string_view text, WordQuery* query);

}  // namespace lintora::wordbank
