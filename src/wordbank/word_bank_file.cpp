/*
 * Builds the texts that locate and read a bank. These are the connection text that wraps a bank
 * path, the reverse lookup of the path, the .wrd path under the word folder, and three select
 * texts: the whole bank, a serial range, or a serial range narrowed by the [过滤] flag.
 */
#include "wordbank/word_bank_file.h"

namespace lintora::wordbank {
namespace {

constexpr std::string_view kConnectionPrefix = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
constexpr std::string_view kQueryPrefix = "select * from devavozuz";

}  // namespace

std::string ConnectionString(const std::string& bank_path) {
    return std::string(kConnectionPrefix) + bank_path + ";";
}

std::string BankPathFromConnection(std::string_view connection) {
    constexpr std::string_view kKey = "Data Source=";
    const size_t at = connection.find(kKey);
    // Without the key, there is no bank path to return.
    if (at == std::string_view::npos) return {};
    std::string_view rest = connection.substr(at + kKey.size());
    // The value runs to the last ';' (a path may itself hold ';' only if nothing follows it).
    const size_t end = rest.rfind(';');
    // A connection text with no ';' after the key yields everything after the key.
    if (end != std::string_view::npos) rest = rest.substr(0, end);
    return std::string(rest);
}

std::string BankPath(const std::string& word_dir, const std::string& folder,
                     const std::string& bank) {
    return word_dir + "/" + folder + "/" + bank + ".wrd";
}

std::string WholeBankQuery() { return std::string(kQueryPrefix) + " order by [序号]"; }

std::string RangeQuery(int32_t start, int32_t end) {
    // RangeQuery(3, 7) gives "select * from devavozuz where [序号] between 3 and 7 order by [序号]".
    // Both ends are inclusive.
    return std::string(kQueryPrefix) + " where " + "[序号] between " + std::to_string(start) +
           " and " + std::to_string(end) + " order by [序号]";
}

std::string NewWordRangeQuery(int32_t start, int32_t end, std::string_view flag) {
    return std::string(kQueryPrefix) + " where " + "[序号] between " + std::to_string(start) +
           " and " + std::to_string(end) + " and  [过滤] = '" + std::string(flag) +
           "' order by [序号]";
}

}  // namespace lintora::wordbank
