#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "wordbank/word_set.h"

namespace lintora::cli {

// The options every command that walks a bank's words shares: which bank and which words.
//   BANK.wrd [--from A --to B] [--new-only]
struct SelectionOptions {
    std::string bank;
    std::optional<int32_t> from;
    std::optional<int32_t> to;
    bool new_only = false;
};

// Takes the bank (first positional argument) and the selection options out of args; what is
// left (other options and positionals) stays in *rest for the command to read.
Status ParseSelectionOptions(const std::vector<std::string>& args, SelectionOptions* options,
                             std::vector<std::string>* rest);

// Opens the selection with the same query texts the window uses: the whole bank, or the range
// (from defaults to 1, to to the bank's word count) with the new-word filter when asked.
Status OpenSelection(const SelectionOptions& options, wordbank::WordSet* set);

// Reads "--name VALUE" out of args (removing both); nullopt when absent.
Status TakeOption(std::vector<std::string>* args, const std::string& name,
                  std::optional<std::string>* value);
// Reads a flag "--name" out of args.
bool TakeFlag(std::vector<std::string>* args, const std::string& name);
// Parses a whole decimal integer.
Status ParseInt(const std::string& text, const std::string& what, int64_t min, int64_t max,
                int64_t* value);

}  // namespace lintora::cli
