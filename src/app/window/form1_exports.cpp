// The export commands of the "文件(F)" menu: word cards, the word list and the KVTML list.
#include <QCoreApplication>
#include <filesystem>

#include "app/dialogs/export_notice.h"
#include "app/window/form1.h"
#include "cards/dialog/form2.h"
#include "common/error_text.h"
#include "export/word_list_file.h"
#include "common/file_attributes.h"
#include "recording/save_recording.h"
#include "wordbank/word_list_files.h"

namespace lintora::app {


namespace {
constexpr char kTextFilter[] = "txt(*.txt)";
constexpr char kKvtmlFilter[] = "KVTML(*.kvtml)";
constexpr char kWordListNotSaved[] = "无法保存单词文本：";
}  // namespace

void Form1::MakeWordCards() {
    cards::Form2* dialog = cards::MakeWordCards(
        this, state_, *this, [this] { ApplyRange(); }, dialog_hooks_.choose_folder);
    if (!dialog) return;
    form2_ = dialog;
    // A pass that wrote every card says where they are; one that did not has said why.
    dialog->set_pass_done([this](const cards::CardPassResult& pass, const std::string& folder) {
        if (pass.written == 0 || pass.failed > 0) return;
        ShowExportDone(this, QString(" %1 张单词卡片").arg(pass.written),
                       QString::fromStdString(folder), true);
    });
}

cards::Form2* Form1::form2() const {
    return form2_.data();
}

void Form1::SaveWordList() {
    if (!exporting::PrepareWordList(state_, [this] { ApplyRange(); })) return;
    const std::optional<std::string> chosen =
        AskSaveFile(kTextFilter, recording::RecordingSaver::StartFolder());
    if (!chosen) return;
    SetBusy(true);
    // Other timers keep running meanwhile; the export walks the selection by its own index, so
    // a playback step cannot make it skip or repeat a word.  A file that cannot be written
    // leaves no file, and the learner is told why.
    const Status saved = exporting::SaveWordList(state_, *this, *chosen,
                                                 [] { QCoreApplication::processEvents(); });
    SetBusy(false);
    if (!saved.ok()) {
        ShowMessage(kWordListNotSaved + ErrorTextForLearner(saved));
        return;
    }
    ShowExportDone(this, "单词文本",
                   QString::fromStdString(exporting::WordListPath(Caption(wordbank::Control::Text3))));
}

void Form1::ExportKvtml() {
    if (state_.mBankFile.empty()) return;
    const std::string bank_name = std::filesystem::path(state_.mBankFile).stem().string();
    // The dialog starts on the bank's own name; the extension is added when it is missing.
    const std::optional<std::string> chosen = AskSaveFile(
        kKvtmlFilter, recording::RecordingSaver::StartFolder() + "/" + bank_name + ".kvtml");
    if (!chosen) return;
    std::string path = *chosen;
    if (!wordbank::IsKvtmlName(path)) path += ".kvtml";
    if (FileExists(path) && !AskYesNo(recording::ReplaceQuestion(path))) return;
    SetBusy(true);
    const Status written = wordbank::ExportBankToList(state_.mBankFile, path);
    SetBusy(false);
    if (!written.ok()) {
        ShowMessage("导出 KVTML 失败：" + ErrorTextForLearner(written));
        return;
    }
    ShowExportDone(this, " KVTML 词表", QString::fromStdString(path));
}

void Form1::Saved(const std::string& mp3_path) {
    if (cleaned_up_) return;  // finished while the program ends: nobody to tell
    ShowExportDone(this, " MP3 和歌词", QString::fromStdString(mp3_path));
}

}  // namespace lintora::app
