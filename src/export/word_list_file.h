#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/status.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"
#include "wordbank/word_set.h"

namespace lintora::exporting {

// One word's entry in the list, UTF-8: word, CR LF, definition, CR LF, CR LF.
void AppendWordListEntry(std::string_view word, std::string_view definition, std::string* text);

// The whole file for a selection, in GBK without a byte-order mark: every word's entry in
// selection order, then one more CR LF.  Walks the selection by index, so its cursor (the word
// on display and the playback position) stays where it is.  `after_each`, when set, runs after
// every word; the list stays on the rows the selection held when it began, and a word that
// cannot be read is left out and counted in *skipped (when given).  Characters GBK lacks are
// written as their nearest GBK text; *dropped, when given, receives those that have none and
// were written as '?'.
Status WordListBytes(const wordbank::WordSet& words, std::string* gbk,
                     const std::function<void()>& after_each = {}, int32_t* skipped = nullptr,
                     std::string* dropped = nullptr);

// The file a chosen save name gives: the name with ".txt" appended, whatever it ends with.
std::string WordListPath(std::string_view chosen);

// Writes the bytes to `path` through a temporary file renamed into place, so a failed write
// leaves neither a half file nor a damaged older one.
Status WriteWordList(const std::string& path, std::string_view gbk);

// The menu command "生成单词文本" up to its save dialog: applies a pending range edit (through
// `apply_range`, then clears the flag).  False when the selection is empty and nothing more
// happens (no dialog).
bool PrepareWordList(wordbank::StudyState& state, const std::function<void()>& apply_range);

// The rest of the command once a name was chosen: the name without surrounding blanks goes into
// the path box Text3, the selection's words are written to that name + ".txt".  Words that
// cannot be read are left out and the rest written; one message at the end tells how many, and
// which characters had no GBK text.
Status SaveWordList(wordbank::StudyState& state, wordbank::StudyView& view, std::string_view chosen,
                    const std::function<void()>& after_each = {});

// The message telling how many words an export left out.
std::string SkippedWordsText(int32_t skipped);

// The message naming the characters written as '?' for want of GBK text.
std::string DroppedCharactersText(std::string_view dropped);

}  // namespace lintora::exporting
