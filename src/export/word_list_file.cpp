#include "export/word_list_file.h"

#include <algorithm>

#include "common/file_replace.h"
#include "common/text_encoding.h"

namespace lintora::exporting {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void AppendWordListEntry(std::string_view word, std::string_view definition, std::string* text) {
    text->append(word);
    text->append(kLineEnd);
    text->append(definition);
    text->append(kLineEnd);
    text->append(kLineEnd);
}

Status WordListBytes(const wordbank::WordSet& words, std::string* gbk,
                     const std::function<void()>& after_each, int32_t* skipped,
                     std::string* dropped) {
    if (skipped) *skipped = 0;
    std::string text;
    // Window events run between words; a copy of the selection keeps the list on its own bank's
    // rows even if the learner switches banks meanwhile.
    const wordbank::WordSet selection = words;
    for (int32_t i = 0; i < selection.RecordCount(); ++i) {
        wordbank::Word word;
        // A word that cannot be read is skipped; the rest of the list is still worth having.
        if (selection.WordAt(i, &word).ok()) {
            AppendWordListEntry(word.word, word.definition, &text);
        } else if (skipped) {
            ++*skipped;
        }
        if (after_each) after_each();
    }
    text.append(kLineEnd);
    *gbk = Utf8ToGbk(text, nullptr, dropped);
    return Status::Ok();
}

std::string WordListPath(std::string_view chosen) {
    return std::string(chosen) + ".txt";
}

Status WriteWordList(const std::string& path, std::string_view gbk) {
    return ReplaceFile(path, gbk);
}

bool PrepareWordList(wordbank::StudyState& state, const std::function<void()>& apply_range) {
    if (state.mRangeChanged) {
        if (apply_range) apply_range();
        state.mRangeChanged = false;
    }
    return state.mWordCount > 0;
}

Status SaveWordList(wordbank::StudyState& state, wordbank::StudyView& view, std::string_view chosen,
                    const std::function<void()>& after_each) {
    const std::string path(TrimBlanks(chosen));
    view.SetCaption(wordbank::Control::Text3, path);
    std::string gbk;
    int32_t skipped = 0;
    std::string dropped;
    LINTORA_RETURN_IF_ERROR(WordListBytes(state.gWordSet, &gbk, after_each, &skipped, &dropped));
    LINTORA_RETURN_IF_ERROR(WriteWordList(WordListPath(path), gbk));
    // One message at the end of the pass for all that the list could not hold.
    std::string report;
    if (skipped > 0) report = SkippedWordsText(skipped);
    if (!dropped.empty()) report += (report.empty() ? "" : "\n") + DroppedCharactersText(dropped);
    if (!report.empty()) view.ShowMessage(report);
    return Status::Ok();
}

std::string SkippedWordsText(int32_t skipped) {
    return std::to_string(skipped) + " 个单词无法读取，未写入。";
}

std::string DroppedCharactersText(std::string_view dropped) {
    return "以下字符在 GBK 中没有对应的文字，已写成“?”：" + std::string(dropped);
}

}  // namespace lintora::exporting
