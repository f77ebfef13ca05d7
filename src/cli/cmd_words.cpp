// lintora-cli words BANK.wrd -o NAME [--from A --to B] [--new-only]: the selected words with
// their definitions as the GBK text file NAME.txt.

#include "cli/command.h"
#include "cli/selection_options.h"
#include "common/partial_export.h"
#include "export/word_list_file.h"

namespace lintora::cli {
namespace {

Status Words(const std::vector<std::string>& args) {
    // The output name first, so it is never taken for the bank file.
    std::vector<std::string> own = args;
    std::optional<std::string> name;
    LINTORA_RETURN_IF_ERROR(TakeOption(&own, "-o", &name));
    SelectionOptions options;
    std::vector<std::string> rest;
    LINTORA_RETURN_IF_ERROR(ParseSelectionOptions(own, &options, &rest));
    if (!rest.empty()) return Status::InvalidArgument("unexpected argument '" + rest[0] + "'");
    if (!name || name->empty()) return Status::InvalidArgument("no output name given (-o NAME)");

    wordbank::WordSet set;
    LINTORA_RETURN_IF_ERROR(OpenSelection(options, &set));
    std::string gbk;
    int32_t skipped = 0;
    LINTORA_RETURN_IF_ERROR(exporting::WordListBytes(set, &gbk, {}, &skipped));
    return WriteExport(exporting::WordListPath(*name), gbk, skipped, set.RecordCount());
}

const CommandRegistration kWords({"words", "BANK.wrd -o NAME [--from A --to B] [--new-only]",
                                  "write the selected words and definitions to NAME.txt (GBK)",
                                  [](const std::vector<std::string>& args) {
                                      const Status s = Words(args);
                                      return s.ok() ? 0 : Fail(s.ToString());
                                  }});

}  // namespace
}  // namespace lintora::cli
