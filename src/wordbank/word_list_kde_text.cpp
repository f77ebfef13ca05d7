#include "wordbank/word_list_kde_text.h"

#include <algorithm>

namespace lintora::wordbank {
namespace {

// The labels as the trainers' English, Simplified and Traditional Chinese texts have them, and
// with the other colon, as a learner who retyped one would write it.
constexpr std::string_view kHeaderLabels[] = {
    "Title:", "Author:", "标题：", "作者：", "標題：", "标题:", "作者:", "標題:",
};

bool IsBreak(char c) {
    return c == '\t' || c == '\r' || c == '\n';
}

// The field on one line: every run of tabs and line breaks as one space.
std::string OneLine(std::string_view field, bool* changed) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size();) {
        if (!IsBreak(field[i])) {
            out += field[i++];
            continue;
        }
        *changed = true;
        while (i < field.size() && IsBreak(field[i])) ++i;
        out += ' ';
    }
    return out;
}

}  // namespace

bool IsKdeTextHeaderLabel(std::string_view field) {
    return std::find(std::begin(kHeaderLabels), std::end(kHeaderLabels), field) !=
           std::end(kHeaderLabels);
}

std::string FormatKdeTextList(const std::vector<Word>& words, std::string_view title,
                              int32_t* flattened) {
    if (flattened) *flattened = 0;
    bool title_changed = false;
    std::string out = "Title:\t" + OneLine(title, &title_changed) + "\nAuthor:\t\n";
    for (const Word& w : words) {
        bool changed = false;
        out += OneLine(w.word, &changed);
        out += '\t';
        out += OneLine(w.definition, &changed);
        out += '\n';
        if (changed && flattened) ++*flattened;
    }
    return out;
}

}  // namespace lintora::wordbank
