// lintora-cli mark BANK.wrd SERIAL 0|1: sets or clears the new-word mark of one word.

#include "cli/command.h"
#include "cli/selection_options.h"
#include "wordbank/serial_mark.h"

namespace lintora::cli {
namespace {

Status Mark(const std::vector<std::string>& args) {
    if (args.size() != 3) return Status::InvalidArgument("usage: mark BANK.wrd SERIAL 0|1");
    int64_t serial = 0;
    // Text outside the int32 range is refused here, so the cast below keeps the value.
    LINTORA_RETURN_IF_ERROR(ParseInt(args[1], "SERIAL", INT32_MIN, INT32_MAX, &serial));
    if (args[2] != "0" && args[2] != "1") {
        return Status::InvalidArgument("the mark must be 0 or 1, not '" + args[2] + "'");
    }
    // The mark is passed on as the text "0" or "1" itself, which the check above guarantees.
    return wordbank::SetNewWordFlagOfSerial(args[0], static_cast<int32_t>(serial), args[2]);
}

const CommandRegistration kMark({"mark", "BANK.wrd SERIAL 0|1",
                                 "set (1) or clear (0) the new-word mark of the word SERIAL",
                                 [](const std::vector<std::string>& args) {
                                     // A failing Status becomes the printed one-line error and the
                                     // failure exit status.
                                     const Status s = Mark(args);
                                     return s.ok() ? 0 : Fail(s.ToString());
                                 }});

}  // namespace
}  // namespace lintora::cli
