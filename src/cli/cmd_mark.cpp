// lintora-cli mark BANK.wrd SERIAL 0|1: sets or clears the new-word mark of one word.

#include "cli/command.h"
#include "cli/selection_options.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_set.h"

namespace lintora::cli {
namespace {

Status Mark(const std::vector<std::string>& args) {
    if (args.size() != 3) return Status::InvalidArgument("usage: mark BANK.wrd SERIAL 0|1");
    int64_t serial = 0;
    LINTORA_RETURN_IF_ERROR(ParseInt(args[1], "SERIAL", INT32_MIN, INT32_MAX, &serial));
    if (args[2] != "0" && args[2] != "1") {
        return Status::InvalidArgument("the mark must be 0 or 1, not '" + args[2] + "'");
    }
    const auto s = static_cast<int32_t>(serial);
    wordbank::WordSet set;
    LINTORA_RETURN_IF_ERROR(
        set.Open(wordbank::RangeQuery(s, s), wordbank::ConnectionString(args[0])));
    if (set.RecordCount() == 0) {
        return Status::NotFound(args[0] + ": no word with serial " + args[1]);
    }
    // Serials are unique in banks we write; older banks may repeat one, so mark every match.
    for (int32_t i = 0; i < set.RecordCount(); ++i, set.MoveNext()) {
        LINTORA_RETURN_IF_ERROR(set.SetNewWordFlag(args[2]));
    }
    return Status::Ok();
}

const CommandRegistration kMark({"mark", "BANK.wrd SERIAL 0|1",
                                 "set (1) or clear (0) the new-word mark of the word SERIAL",
                                 [](const std::vector<std::string>& args) {
                                     const Status s = Mark(args);
                                     return s.ok() ? 0 : Fail(s.ToString());
                                 }});

}  // namespace
}  // namespace lintora::cli
