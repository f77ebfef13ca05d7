// Anki decks: "导出为 Anki 卡组…" writes the open bank as one; "导入词表…" reads one through
// ReadAnkiDeck.
#include <QCoreApplication>
#include <QInputDialog>
#include <QStringList>

#include <filesystem>

#include "anki/deck_export.h"
#include "anki/deck_import.h"
#include "app/dialogs/export_notice.h"
#include "app/window/form1.h"
#include "common/error_text.h"
#include "common/file_attributes.h"
#include "recording/save_recording.h"

namespace lintora::app {
namespace {

// The file type chosen in the save dialog says what goes into the deck besides the words.
struct DeckKind {
    // The exact save-dialog label of this deck kind. ExportAnkiDeck joins every label into the
    // dialog's filter list and later finds the chosen kind by comparing against this same text, so
    // the label also works as the lookup key.
    const char* filter;
    bool audio;
    bool reverse;
};
constexpr DeckKind kDeckKinds[] = {
    {"Anki 卡组，含单词发音 (*.apkg)", true, false},
    {"Anki 卡组，含单词发音和反向卡片 (*.apkg)", true, true},
    {"Anki 卡组，仅文字 (*.apkg)", false, false},
    {"Anki 卡组，仅文字，含反向卡片 (*.apkg)", false, true},
};
// Asked by ReadAnkiDeck only when the opened package holds more than one deck.
constexpr char kDeckQuestion[] = "这个 Anki 卡组包含几组单词，要导入哪一组？";

}  // namespace

// Does nothing until a bank is open. The chosen file type sets the deck's audio and reverse-card
// options, and the voice comes from the speech settings.
void Form1::ExportAnkiDeck() {
    if (state_.mBankFile.empty()) return;
    std::string filters;
    // The separator goes only between labels. For example, labels A and B give "A;;B", with no
    // leading ";;".
    for (const DeckKind& kind : kDeckKinds) filters += (filters.empty() ? "" : ";;") + std::string(kind.filter);
    const std::string bank_name = std::filesystem::path(state_.mBankFile).stem().string();
    std::string chosen_filter;
    const std::optional<std::string> chosen = AskSaveFile(
        filters, recording::RecordingSaver::StartFolder() + "/" + bank_name + ".apkg",
        &chosen_filter);
    if (!chosen) return;
    std::string path = *chosen;
    // The extension is added when IsAnkiPackageName rejects the chosen name, so "words" becomes
    // "words.apkg".
    if (!anki::IsAnkiPackageName(path)) path += ".apkg";
    // An existing file is replaced only after a yes; a no leaves without writing anything.
    if (FileExists(path) && !AskYesNo(recording::ReplaceQuestion(path))) return;

    anki::DeckExportOptions options;
    // If the chosen filter matches no label, options keeps its DeckExportOptions defaults.
    for (const DeckKind& kind : kDeckKinds) {
        if (chosen_filter == kind.filter) {
            options.audio = kind.audio;
            options.reverse = kind.reverse;
        }
    }
    options.voice = speech_settings_.voice;
    // Making the sounds takes a few seconds for a large bank: the window stays alive meanwhile,
    // and the command waits for this export to end before it is offered again.
    options.progress = [] { QCoreApplication::processEvents(); };
    menu_anki_->setEnabled(false);
    SetBusy(true);
    const Status written = anki::ExportBankToPackage(state_.mBankFile, path, options);
    SetBusy(false);
    // The Anki menu is not simply re-enabled: it follows the word-list menu's current enabled
    // state.
    menu_anki_->setEnabled(menu_word_list_->isEnabled());
    if (!written.ok()) {
        ShowMessage("导出 Anki 卡组失败：" + ErrorTextForLearner(written));
        return;
    }
    ShowExportDone(this, " Anki 卡组", QString::fromStdString(path));
}

// Returns false when the deck choice is cancelled, with no message, or when opening or reading
// fails, after the message is shown. With zero or one deck no question is asked and deck stays
// empty.
bool Form1::ReadAnkiDeck(const std::string& package_path, wordbank::WordList* list) {
    anki::DeckPackage package;
    Status read = package.Open(package_path);
    std::string deck;
    if (read.ok() && package.decks().size() > 1) {
        std::vector<std::string> names;
        for (const anki::CollectionDeck& d : package.decks()) names.push_back(d.name);
        const std::optional<std::string> picked = AskChoice(kDeckQuestion, names);
        if (!picked) return false;
        deck = *picked;
    }
    // Words are read only after a successful Open, so a failure from either step reaches the one
    // message below.
    if (read.ok()) read = package.ReadWords(deck, list);
    if (!read.ok()) ShowMessage("无法导入词表：" + ErrorTextForLearner(read));
    return read.ok();
}

std::optional<std::string> Form1::AskChoice(const std::string& question,
                                            const std::vector<std::string>& items) {
    // When dialog_hooks_.choose_item is set, it answers instead of the dialog.
    if (dialog_hooks_.choose_item) return dialog_hooks_.choose_item(question, items);
    QStringList list;
    for (const std::string& item : items) list << QString::fromStdString(item);
    bool ok = false;
    // The list starts on the first item and cannot be edited, so an accepted answer is always one
    // of the names; Cancel leaves ok false.
    const QString picked = QInputDialog::getItem(this, "导入词表", QString::fromStdString(question),
                                                 list, 0, false, &ok);
    if (!ok) return std::nullopt;
    return picked.toStdString();
}

}  // namespace lintora::app
