// The export commands of the "文件(F)" menu as the window runs them.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QTimer>

#include "cards/dialog/form2.h"
#include "cards/dialog/print_cards_dialog.h"
#include "common/text_encoding.h"
#include "wired_window_fixture.h"
#include "wordbank/word_list_kvtml.h"

namespace lintora::app::testing {
namespace {

using ExportWiringTest = WiredWindowTest;

// "制作单词卡片" applies the pending range edit, opens the card dialog, and confirming it writes
// one JPEG card per word of the selection into the chosen folder.
TEST_F(ExportWiringTest, CardMenuOpensTheDialogAndConfirmingWritesCards) {
    AddStoredBank("daily", "fruit", StoredWords(4));
    auto form = MakeWiredWindow();
    OpenBank(*form, "daily", "fruit");
    form->Text2()->setText("3");

    form->MenuCards()->trigger();
    cards::Form2* dialog = form->form2();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(form->state().mWordCount, 3);
    EXPECT_EQ(form->Text2()->text(), "3");

    const QString folder = QString::fromStdString(out_dir_) + "/cards";
    QDir().mkpath(folder);
    dialog->Text1->setText(folder + "/");
    dialog->Command1->click();

    QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList{"0001.jpg", "0002.jpg", "0003.jpg"}));
    for (const QString& card : written) {
        EXPECT_EQ(ReadFile((folder + "/" + card).toStdString()).substr(0, 2), "\xFF\xD8")
            << card.toStdString();
    }
}

// "打印单词卡片…" sits under the card command, is usable exactly when that one is, and prints the
// whole selection (the pending range applied) into the PDF named in its dialog.
TEST_F(ExportWiringTest, PrintMenuPrintsTheSelectionIntoAPdf) {
    AddStoredBank("daily", "fruit", StoredWords(4));
    auto form = MakeWiredWindow();
    QAction* print = nullptr;
    const QList<QAction*> file = form->menuBar()->actions().first()->menu()->actions();
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (file[i]->text() == QStringLiteral("打印单词卡片…")) {
            print = file[i];
            EXPECT_EQ(file[i - 1], form->MenuCards());
        }
    }
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled());
    OpenBank(*form, "daily", "fruit");
    EXPECT_TRUE(print->isEnabled());
    form->MenuCards()->setEnabled(false);  // as a recording does
    EXPECT_FALSE(print->isEnabled());
    form->MenuCards()->setEnabled(true);

    form->Text1()->setText("2");
    print->trigger();
    cards::PrintCardsDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = dynamic_cast<cards::PrintCardsDialog*>(w); d && d->isVisible()) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(form->state().mWordCount, 3);
    dialog->folder->setText(QString::fromStdString(out_dir_));
    dialog->file_name->setText("fruit");
    dialog->backs->setChecked(true);
    // The closing message is a real message box; it is answered once it shows.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    dialog->ok->click();
    const std::string pdf = ReadFile(out_dir_ + "/fruit.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos) << "one sheet of fronts, one of backs";
}

// "生成单词文本" asks for a name in the home folder with the text filter and writes NAME.txt: the
// words of the selection with their definitions, GBK, CR LF.
TEST_F(ExportWiringTest, WordListMenuWritesTheTextFile) {
    AddStoredBank("daily", "fruit", StoredWords(3));
    auto form = MakeWiredWindow("list");
    OpenBank(*form, "daily", "fruit");
    form->Text1()->setText("2");

    form->MenuWordList()->trigger();
    EXPECT_EQ(asked_filters_, std::vector<std::string>{"txt(*.txt)"});
    EXPECT_EQ(asked_folders_, std::vector<std::string>{QDir::homePath().toStdString()});
    EXPECT_EQ(GbkToUtf8(ReadFile(out_dir_ + "/list.txt")),
              "banana\r\nn. 香蕉\r\n\r\ncherry\r\nn. 樱桃\r\n\r\n\r\n");
    EXPECT_EQ(form->Caption(wordbank::Control::Text3), out_dir_ + "/list");
}

// "导出为 KVTML…" is offered once a bank is open, starts the dialog on the bank's name, adds the
// extension, and writes the whole bank (not only the range) so that it reads back the same.
TEST_F(ExportWiringTest, KvtmlMenuWritesTheWholeBank) {
    const std::vector<wordbank::Word> words = StoredWords(3);
    AddStoredBank("daily", "fruit", words);
    auto form = MakeWiredWindow("fruit list");
    EXPECT_FALSE(form->MenuKvtml()->isEnabled());
    OpenBank(*form, "daily", "fruit");
    ASSERT_TRUE(form->MenuKvtml()->isEnabled());
    form->Text1()->setText("2");

    form->MenuKvtml()->trigger();
    EXPECT_EQ(asked_filters_, std::vector<std::string>{"KVTML(*.kvtml)"});
    EXPECT_EQ(asked_folders_, std::vector<std::string>{QDir::homePath().toStdString() +
                                                       "/fruit.kvtml"});
    wordbank::WordList read_back;
    const Status s = wordbank::ParseKvtml(ReadFile(out_dir_ + "/fruit list.kvtml"),
                                          "fruit list.kvtml", {}, &read_back);
    const std::vector<wordbank::Word>& back = read_back.words;
    ASSERT_TRUE(s.ok()) << s.ToString();
    ASSERT_EQ(back.size(), words.size());
    for (size_t k = 0; k < words.size(); ++k) {
        EXPECT_EQ(std::tie(back[k].serial, back[k].word, back[k].phonetic, back[k].definition,
                           back[k].flag),
                  std::tie(words[k].serial, words[k].word, words[k].phonetic,
                           words[k].definition, words[k].flag));
    }
    EXPECT_TRUE(messages_.isEmpty());
}

// A file that cannot be written is said so, in Chinese; nothing is left behind.
TEST_F(ExportWiringTest, KvtmlMenuReportsAFileItCannotWrite) {
    AddStoredBank("daily", "fruit", StoredWords(2));
    auto form = MakeWiredWindow("no such folder/list.kvtml");
    OpenBank(*form, "daily", "fruit");
    form->MenuKvtml()->trigger();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("导出 KVTML 失败：")) << messages_[0].toStdString();
    EXPECT_FALSE(Exists(out_dir_ + "/no such folder"));
}

// The word list says what it could not keep: characters without GBK text, and a file that could
// not be written, with the reason in Chinese.
TEST_F(ExportWiringTest, WordListReportsDroppedCharactersAndFailedWrites) {
    AddStoredBank("daily", "snow", {{1, "naïve", "", "n. ☃ 雪人", "0"}});
    auto form = MakeWiredWindow("list");
    OpenBank(*form, "daily", "snow");
    form->MenuWordList()->trigger();
    EXPECT_EQ(GbkToUtf8(ReadFile(out_dir_ + "/list.txt")), "naive\r\nn. ? 雪人\r\n\r\n\r\n");
    EXPECT_EQ(messages_, QStringList{"以下字符在 GBK 中没有对应的文字，已写成“?”：☃"});

    messages_.clear();
    Form1::DialogHooks hooks;
    hooks.save_path = [this](const std::string&, const std::string&) {
        return std::optional<std::string>(out_dir_ + "/no-such-folder/list");
    };
    form->SetDialogHooksForTesting(std::move(hooks));
    form->MenuWordList()->trigger();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("无法保存单词文本：找不到文件或文件夹（"))
        << messages_[0].toStdString();
}

}  // namespace
}  // namespace lintora::app::testing
