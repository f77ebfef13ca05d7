/*
 * Splits a definition into its leading part-of-speech labels and the meaning after them. Both
 * public functions trim the text and use LabelLength to find where the labels end.
 */
#include "practice/part_of_speech.h"

#include <cctype>

namespace lintora::practice {
namespace {

// ASCII only, so bytes of UTF-8 text never count as letters.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of the leading labels ("adj." or "adj.&n." or "v./n."), 0 when there are none.
// A label is 1 to 5 letters followed by a dot; labels are joined by '&', '/' or ','.
size_t LabelLength(std::string_view d, std::string* labels) {
    size_t i = 0;
    size_t end = 0;
    std::string found;
    while (i < d.size()) {
        size_t letters = 0;
        while (i + letters < d.size() && IsAsciiLetter(d[i + letters])) ++letters;
        // The scan stops at zero letters, more than five, the end of the text or a missing dot. In
        // "adj.&adv. 快", "adj." and "adv." are read and the space stops it, giving end 9 and
        // "adj&adv".
        if (letters == 0 || letters > 5 || i + letters >= d.size() || d[i + letters] != '.') break;
        for (size_t k = 0; k < letters; ++k) {
            found += static_cast<char>(std::tolower(static_cast<unsigned char>(d[i + k])));
        }
        i += letters + 1;
        end = i;
        // A separator not followed by another label leaves end before it, and the trailing '&' is
        // dropped below. "n.& x" gives "n" with end 2.
        if (i < d.size() && (d[i] == '&' || d[i] == '/' || d[i] == ',')) {
            found += '&';
            ++i;
            continue;
        }
        break;
    }
    // With no label, *labels is left as it was, which is empty for PartOfSpeech.
    if (end == 0) return 0;
    if (!found.empty() && found.back() == '&') found.pop_back();
    if (labels) *labels = found;
    return end;
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string PartOfSpeech(std::string_view definition) {
    std::string labels;
    LabelLength(TrimSpaces(definition), &labels);
    return labels;
}

std::string_view DefinitionMeaning(std::string_view definition) {
    const std::string_view d = TrimSpaces(definition);
    // With no labels, the whole trimmed definition is the meaning.
    return TrimSpaces(d.substr(LabelLength(d, nullptr)));
}

}  // namespace lintora::practice
