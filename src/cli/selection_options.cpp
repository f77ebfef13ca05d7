/*
 * Turns command-line words into a word selection and opens it. ParseSelectionOptions takes --from,
 * --to and --new-only out of a copy of the arguments with TakeOption and TakeFlag, checks the
 * numbers with ParseInt and takes the first word not starting with "--" as the bank. OpenSelection
 * then opens the whole-bank, range or new-word-range query on that bank.
 */
#include "cli/selection_options.h"

#include <algorithm>
#include <charconv>

#include "wordbank/word_bank_file.h"

namespace lintora::cli {

// Only the first occurrence is taken, so a repeated option leaves its later copy in args; a name
// with no value after it is an error and leaves args as it was.
Status TakeOption(std::vector<std::string>* args, const std::string& name,
                  std::optional<std::string>* value) {
    auto it = std::find(args->begin(), args->end(), name);
    if (it == args->end()) return Status::Ok();
    if (it + 1 == args->end()) return Status::InvalidArgument(name + " needs a value");
    *value = *(it + 1);
    args->erase(it, it + 2);
    return Status::Ok();
}

bool TakeFlag(std::vector<std::string>* args, const std::string& name) {
    auto it = std::find(args->begin(), args->end(), name);
    if (it == args->end()) return false;
    args->erase(it);
    return true;
}

Status ParseInt(const std::string& text, const std::string& what, int64_t min, int64_t max,
                int64_t* value) {
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Empty text, a leading '+', trailing characters such as the x of "12x", overflow and values
    // outside min..max all fail here.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < min ||
        n > max) {
        return Status::InvalidArgument(what + " must be a whole number from " +
                                       std::to_string(min) + " to " + std::to_string(max) +
                                       ", not '" + text + "'");
    }
    *value = n;
    return Status::Ok();
}

Status ParseSelectionOptions(const std::vector<std::string>& args, SelectionOptions* options,
                             std::vector<std::string>* rest) {
    std::vector<std::string> left = args;
    std::optional<std::string> from, to;
    LINTORA_RETURN_IF_ERROR(TakeOption(&left, "--from", &from));
    LINTORA_RETURN_IF_ERROR(TakeOption(&left, "--to", &to));
    options->new_only = TakeFlag(&left, "--new-only");
    constexpr int64_t kMax = INT32_MAX;
    int64_t n = 0;
    if (from) {
        LINTORA_RETURN_IF_ERROR(ParseInt(*from, "--from", 1, kMax, &n));
        options->from = static_cast<int32_t>(n);
    }
    if (to) {
        LINTORA_RETURN_IF_ERROR(ParseInt(*to, "--to", 1, kMax, &n));
        options->to = static_cast<int32_t>(n);
    }
    // The bank is the first non-option word wherever it stands; other positionals and unknown
    // options stay in rest in their order.
    auto bank = std::find_if(left.begin(), left.end(),
                             [](const std::string& a) { return a.rfind("--", 0) != 0; });
    if (bank == left.end()) return Status::InvalidArgument("no bank file given");
    options->bank = *bank;
    left.erase(bank);
    *rest = std::move(left);
    return Status::Ok();
}

Status OpenSelection(const SelectionOptions& options, wordbank::WordSet* set) {
    const std::string connection = wordbank::ConnectionString(options.bank);
    if (!options.from && !options.to && !options.new_only) {
        return set->Open(wordbank::WholeBankQuery(), connection);
    }
    int32_t to = options.to.value_or(0);
    if (!options.to) {  // default end: the bank's highest serial, as the window's range box has it
        LINTORA_RETURN_IF_ERROR(set->Open(wordbank::WholeBankQuery(), connection));
        // The set is opened on the whole bank only to read this, then closed before the range
        // query reopens it; e.g. --from 5 on a bank ending at serial 300 gives 5..300.
        to = set->HighestSerial();
        set->Close();
    }
    const int32_t from = options.from.value_or(1);
    // Checked after the defaults are filled, so --from 50 alone on a bank ending at serial 30
    // fails here.
    if (to < from) {
        return Status::InvalidArgument("the range ends (" + std::to_string(to) +
                                       ") before it starts (" + std::to_string(from) + ")");
    }
    const std::string query = options.new_only ? wordbank::NewWordRangeQuery(from, to)
                                               : wordbank::RangeQuery(from, to);
    return set->Open(query, connection);
}

}  // namespace lintora::cli
