/*
 * Writes a dictation's three files: RenderDictation makes the audio and lyrics text,
 * RenderDictationSheet draws the word sheet, and FileGroupWriter stages all three before
 * committing them together.
 */
#include "practice/dictation_files.h"

#include "cards/card_export.h"
#include "common/file_replace.h"
#include "practice/dictation_sheet.h"

namespace lintora::practice {

Status WriteDictation(const std::vector<wordbank::Word>& words, const DictationOptions& options,
                      speech::SpeechSynthesizer* synthesizer, const std::string& name,
                      DictationRecording* recording) {
    // Rejected before any synthesis or drawing starts.
    if (words.empty()) return Status::InvalidArgument("dictation: the selection holds no words");
    std::vector<DictationWord> spoken;
    DictationSheet sheet;
    // An empty bank name gives the title without a leading space.
    sheet.title = options.bank.empty() ? "听写" : options.bank + " 听写";
    sheet.paper = options.paper;
    for (const auto& w : words) {
        spoken.push_back({w.word, w.serial});
        sheet.words.push_back(cards::CardTextFor(w));
    }
    DictationRecording heard;
    LINTORA_RETURN_IF_ERROR(RenderDictation(spoken, options.pace, synthesizer, options.bank, &heard));
    cards::EnsureGuiApplication();
    QByteArray pdf;
    LINTORA_RETURN_IF_ERROR(RenderDictationSheet(sheet, &pdf));

    FileGroupWriter files;
    LINTORA_RETURN_IF_ERROR(files.Stage(name + ".mp3", heard.mp3));
    LINTORA_RETURN_IF_ERROR(
        files.Stage(name + ".lrc", recording::LrcFileBytes(heard.lrc_text, options.lrc_encoding)));
    LINTORA_RETURN_IF_ERROR(files.Stage(
        name + ".pdf", std::string_view(pdf.constData(), static_cast<size_t>(pdf.size()))));
    LINTORA_RETURN_IF_ERROR(files.Commit());
    // Filled only after the commit succeeds, so a caller's recording stays untouched whenever any
    // step fails.
    if (recording) *recording = std::move(heard);
    return Status::Ok();
}

}  // namespace lintora::practice
