// The export commands of the "文件(F)" menu: word cards and the word list.
#include <QCoreApplication>

#include "app/form1.h"
#include "cards/dialog/form2.h"
#include "export/word_list_file.h"
#include "recording/save_recording.h"

namespace lintora::app {

namespace {
constexpr char kTextFilter[] = "txt(*.txt)";
}  // namespace

void Form1::MakeWordCards() {
    cards::Form2* dialog = cards::MakeWordCards(
        this, state_, *this, [this] { ApplyRange(); }, dialog_hooks_.choose_folder);
    if (dialog) form2_ = dialog;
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
    // leaves no file and no message.
    (void)exporting::SaveWordList(state_, *this, *chosen,
                                  [] { QCoreApplication::processEvents(); });
    SetBusy(false);
}

}  // namespace lintora::app
