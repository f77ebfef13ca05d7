#include "wordbank/word_list_rules.h"

#include "wordbank/phonetic.h"

namespace lintora::wordbank {
namespace {

// Bank text fields hold at most 255 characters (UTF-16 units).
constexpr size_t kMaxTextField = 255;
// Beyond this many bad words the message only counts the rest.
constexpr size_t kMaxReportedProblems = 50;

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++units;  // one per character start
        if ((c & 0xF8) == 0xF0) ++units;  // characters beyond U+FFFF take two
    }
    return units;
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

std::vector<std::string> WordFromListFields(std::string text, std::string_view phonetic,
                                            std::string definition, std::string flag, Word* word) {
    std::vector<std::string> problems;
    for (const auto& [value, what] : {std::pair<std::string_view, const char*>{text, "word"},
                                      {phonetic, "phonetic"},
                                      {definition, "definition"},
                                      {flag, "flag"}}) {
        if (value.find('\0') != std::string_view::npos) {
            problems.push_back(std::string(what) + " contains a NUL byte");
        }
    }
    word->word = std::move(text);
    // Legacy codes only when they read back as exactly this text; otherwise a sound without a
    // code of its own (or another spelling of one) would come back changed, so the text stays.
    std::string codes = IpaToPhonetic(phonetic);
    word->phonetic = PhoneticToIpa(codes) == phonetic ? std::move(codes) : std::string(phonetic);
    word->definition = std::move(definition);
    word->flag = flag.empty() ? "0" : std::move(flag);
    if (word->word.empty()) problems.push_back("word is empty");
    if (HasLineBreak(word->word)) problems.push_back("word must be on one line");
    if (Utf16Length(word->word) > kMaxTextField) {
        problems.push_back("word is longer than 255 characters");
    }
    if (HasLineBreak(word->phonetic)) problems.push_back("phonetic must be on one line");
    if (Utf16Length(word->phonetic) > kMaxTextField) {
        problems.push_back("phonetic is longer than 255 characters");
    }
    if (word->flag != "0" && word->flag != "1") {
        problems.push_back("flag must be 0 or 1 (found \"" + word->flag + "\")");
    }
    return problems;
}

std::string PhoneticForList(std::string_view stored) {
    std::string ipa = PhoneticToIpa(stored);
    if (IpaToPhonetic(ipa) != stored) return std::string(stored);
    return ipa;
}

Status ListProblemsError(std::string_view name, const std::vector<std::string>& problems) {
    // One line, so that command-line tools can print it as their one error line.
    std::string message = std::string(name) + ": " + std::to_string(problems.size()) +
                          (problems.size() == 1 ? " problem" : " problems") + ", nothing imported";
    for (size_t k = 0; k < problems.size() && k < kMaxReportedProblems; ++k) {
        message += (k == 0 ? ": " : "; ") + problems[k];
    }
    if (problems.size() > kMaxReportedProblems) {
        message += "; and " + std::to_string(problems.size() - kMaxReportedProblems) + " more";
    }
    return Status::InvalidArgument(message);
}

}  // namespace lintora::wordbank
