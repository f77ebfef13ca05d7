#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wordbank/word_table.h"

namespace lintora::wordbank {

// The text form KWordQuiz and Parley write and open: a "Title:" and an "Author:" line (their
// labels translated on a Chinese desktop, "标题：" and "作者："), each label, a tab and the value,
// then one word a line as word<TAB>definition.  UTF-8, LF line ends, no quoting.

// True for the label of one of the two header lines, in the forms the trainers write it.
bool IsKdeTextHeaderLabel(std::string_view field);

// The words in that form under the title `title`.  The form cannot carry a tab or a line break
// inside a field: each run of them becomes one space, and *flattened (when given) counts the
// words that had one.  Phonetics, marks and serials have no place in it.
std::string FormatKdeTextList(const std::vector<Word>& words, std::string_view title,
                              int32_t* flattened = nullptr);

}  // namespace lintora::wordbank
