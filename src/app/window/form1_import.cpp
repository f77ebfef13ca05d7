// "导入词表…": a word list (CSV or tab-separated) made into a bank of the learner's own folder.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QTreeWidget>

#include "anki/deck_export.h"
#include "app/window/form1.h"
#include "app/dialogs/prompt.h"
#include "common/error_text.h"
#include "common/file_attributes.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_list_files.h"

namespace lintora::app {
namespace {

constexpr char kImportTitle[] = "导入词表";
constexpr char kBankNameQuestion[] = "新词库的名称：";
constexpr char kCannotImport[] = "无法导入词表：";
constexpr char kCannotWriteBank[] = "无法写入词库：";
// Shown when UsableBankName rejects the trimmed name; the text lists the same three rules.
constexpr char kBadBankName[] = "词库名称不能为空，也不能含有“/”或以“.”开头。";

// "词表 (*.csv *.kvtml …);;所有文件 (*)": every form the lists' reader knows.
std::string WordListFilter() {
    // Every readable extension gets a "*" prefix, joined with spaces. For example, ".csv" and
    // ".kvtml" give "*.csv *.kvtml *.apkg".
    std::string patterns;
    for (const std::string_view extension : wordbank::ReadableListExtensions()) {
        if (!patterns.empty()) patterns += ' ';
        patterns += "*" + std::string(extension);
    }
    // Added on its own because ImportWordList sends .apkg files to ReadAnkiDeck, not to
    // ReadWordListFile.
    patterns += " *.apkg";  // Anki decks, read through ReadAnkiDeck
    return "词表 (" + patterns + ");;所有文件 (*)";
}

std::string Trimmed(const std::string& text) {
    // Removes leading and trailing whitespace only, so "  Verbs \n" becomes "Verbs".
    return QString::fromStdString(text).trimmed().toStdString();
}

bool UsableBankName(const std::string& name) {
    // ".hidden", "a/b" and "" are rejected, while "a.b" is accepted, since only a leading dot
    // counts.
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos;
}

}  // namespace

// When dialog_hooks_.open_path is set, it answers instead of the dialog. An empty selection from
// the dialog means cancel.
std::optional<std::string> Form1::AskOpenFile(const std::string& filter) {
    if (dialog_hooks_.open_path) return dialog_hooks_.open_path(filter);
    const QString chosen = QFileDialog::getOpenFileName(this, kImportTitle, QDir::homePath(),
                                                        QString::fromStdString(filter));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

std::optional<std::string> Form1::AskText(const std::string& question,
                                          const std::string& suggested) {
    // A cancelled dialog gives nullopt. An accepted empty text gives "", which UsableBankName then
    // rejects.
    if (dialog_hooks_.ask_text) return dialog_hooks_.ask_text(question, suggested);
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, kImportTitle, QString::fromStdString(question),
                              QLineEdit::Normal, QString::fromStdString(suggested), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
}

// The list is read completely before the name is asked, so an unreadable file is reported before
// the learner names anything. Nothing is written until the name passes and any replacement is
// confirmed.
void Form1::ImportWordList() {
    const std::optional<std::string> list = AskOpenFile(WordListFilter());
    if (!list) return;
    wordbank::WordList read_list;
    if (anki::IsAnkiPackageName(*list)) {
        if (!ReadAnkiDeck(*list, &read_list)) return;
    } else if (const Status read = wordbank::ReadWordListFile(*list, {}, &read_list); !read.ok()) {
        ShowMessage(kCannotImport + ErrorTextForLearner(read));
        return;
    }
    const std::optional<std::string> asked =
        AskText(kBankNameQuestion,
                QFileInfo(QString::fromStdString(*list)).completeBaseName().toStdString());
    if (!asked) return;
    const std::string name = Trimmed(*asked);
    if (!UsableBankName(name)) {
        ShowMessage(kBadBankName);
        return;
    }

    // mkpath also creates missing parent folders. Its result is not checked; a folder that cannot
    // be made shows up as CreateBank's error.
    QDir().mkpath(QString::fromStdString(paths_.WordDir() + "/" + kNewBanksFolder));
    const std::string path = wordbank::BankPath(paths_.WordDir(), kNewBanksFolder, name);
    const bool exists = FileExists(path);
    if (exists && !AskYesNo("词库“" + name + "”已存在，要替换它吗？")) return;
    // The bank on display may be the one replaced: its selection lets go of the old file first.
    if (exists && path == state_.mBankFile) state_.gWordSet.Close();
    if (const Status made = wordbank::CreateBank(path, read_list.words, exists); !made.ok()) {
        ShowMessage(kCannotWriteBank + ErrorTextForLearner(made));
        return;
    }
    // The tree is rebuilt before OpenBankNode, so that the new bank's node exists to be found.
    RefreshBankTree();
    OpenBankNode(kNewBanksFolder, name);
    // Unfilled rows of a list from KDE's trainers are left out; the learner hears how many.
    if (read_list.empty_entries > 0) {
        ShowMessage("已导入 " + std::to_string(read_list.words.size()) + " 个单词，跳过 " +
                    std::to_string(read_list.empty_entries) + " 个空条目。");
    }
}

void Form1::RefreshBankTree() {
    // The nodes are made anew; the open bank's node is found again by its names.
    const std::optional<BankRef> clicked = SelectedBank();
    const QTreeWidgetItem* clicked_folder =
        clicked_node_ && !clicked_node_->parent() ? clicked_node_ : nullptr;
    const QString clicked_folder_text = clicked_folder ? clicked_folder->text(0) : QString();
    clicked_node_ = nullptr;
    t1_->clear();
    BuildBankTree();
    if (clicked) {
        // clicked_node_ stays null if the bank is no longer found in the rebuilt tree.
        clicked_node_ = FindBankNode(clicked->folder, clicked->bank);
    } else if (!clicked_folder_text.isEmpty()) {
        // Without MatchRecursive, findItems searches top-level nodes only, so only a folder can
        // match here.
        const auto found = t1_->findItems(clicked_folder_text, Qt::MatchExactly);
        if (!found.isEmpty()) clicked_node_ = found.first();
    }
}

// Does nothing when no node matches. Otherwise it expands the node's folder, selects the node and
// runs T1_NodeClick, just as a click would.
void Form1::OpenBankNode(const std::string& folder, const std::string& bank) {
    QTreeWidgetItem* node = FindBankNode(folder, bank);
    if (!node) return;
    node->parent()->setExpanded(true);
    t1_->setCurrentItem(node);
    T1_NodeClick(node);
}

}  // namespace lintora::app
