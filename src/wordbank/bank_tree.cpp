#include "wordbank/bank_tree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/text_encoding.h"

namespace lintora::wordbank {
namespace {

namespace fs = std::filesystem;

unsigned char AsciiLower(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Folder and file lists present names alphabetically the way the Chinese systems the banks are
// made for sort them: letters without regard to case, Chinese names by their GBK codes, which
// follow the pinyin of the common characters ("初中" before "高中" before "小学").  The exact
// bytes break ties so the order never depends on the listing order of the file system.
std::string SortKey(const std::string& name) {
    // A name that is not UTF-8 came from a Chinese system and is GBK already.
    std::string key = IsValidUtf8(name) ? Utf8ToGbk(name) : name;
    for (size_t i = 0; i < key.size(); ++i) {
        // A GBK trail byte may look like an ASCII letter; only single bytes are letters.
        if (static_cast<unsigned char>(key[i]) >= 0x81) {
            ++i;
            continue;
        }
        key[i] = static_cast<char>(AsciiLower(key[i]));
    }
    return key;
}

bool ListOrder(const std::pair<std::string, std::string>& a,
               const std::pair<std::string, std::string>& b) {
    // std::string compares bytes unsigned, so GBK lead bytes sort after ASCII.
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

// Names of the entries of `dir` that `keep` accepts, sorted; an unreadable folder lists nothing.
template <typename Keep>
std::vector<std::string> SortedEntries(const fs::path& dir, Keep keep) {
    std::vector<std::pair<std::string, std::string>> keyed;  // sort key, name
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!keep(*it)) continue;
        std::string name = it->path().filename().string();
        keyed.emplace_back(SortKey(name), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end(), ListOrder);
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& entry : keyed) names.push_back(std::move(entry.second));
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
                return e.is_regular_file(ec) && MatchesBankPattern(e.path().filename().string());
            });
        for (const std::string& file : files) node.banks.push_back(BankNodeText(file));
        tree.push_back(std::move(node));
    }
    return tree;
}

}  // namespace lintora::wordbank
