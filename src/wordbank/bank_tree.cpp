#include "wordbank/bank_tree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lintora::wordbank {
namespace {

namespace fs = std::filesystem;

unsigned char AsciiLower(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Folder and file lists present names alphabetically, letters compared without case; the exact
// bytes break ties so the order never depends on the listing order of the file system.
bool ListOrder(const std::string& a, const std::string& b) {
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                     [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
    const bool greater =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                     [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
    return less || (!greater && a < b);  // std::string compares bytes unsigned
}

// Names of the entries of `dir` that `keep` accepts, sorted; an unreadable folder lists nothing.
template <typename Keep>
std::vector<std::string> SortedEntries(const fs::path& dir, Keep keep) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (keep(*it)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), ListOrder);
    return names;
}

}  // namespace

bool MatchesBankPattern(std::string_view file_name) {
    constexpr std::string_view kExtension = ".wrd";
    if (file_name.size() < kExtension.size()) return false;
    const std::string_view tail = file_name.substr(file_name.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char x, char y) {
        return AsciiLower(x) == static_cast<unsigned char>(y);
    });
}

std::string BankNodeText(std::string_view file_name) {
    // One left-to-right pass: removing a match never joins its neighbours into a new one.
    constexpr std::string_view kExtension = ".wrd";
    std::string text;
    for (size_t i = 0; i < file_name.size();) {
        if (file_name.substr(i, kExtension.size()) == kExtension) {
            i += kExtension.size();
        } else {
            text += file_name[i++];
        }
    }
    return text;
}

std::vector<BankFolder> ListBankTree(const std::string& word_dir) {
    std::vector<BankFolder> tree;
    const auto folders = SortedEntries(fs::path(word_dir), [](const fs::directory_entry& e) {
        std::error_code ec;
        return e.is_directory(ec);
    });
    for (const std::string& folder : folders) {
        BankFolder node{folder, {}};
        const auto files =
            SortedEntries(fs::path(word_dir) / folder, [](const fs::directory_entry& e) {
                std::error_code ec;
                return !e.is_directory(ec) && MatchesBankPattern(e.path().filename().string());
            });
        for (const std::string& file : files) node.banks.push_back(BankNodeText(file));
        tree.push_back(std::move(node));
    }
    return tree;
}

}  // namespace lintora::wordbank
