// The export commands of the "文件(F)" menu as the window runs them.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cards/dialog/form2.h"
#include "common/text_encoding.h"
#include "wired_window_fixture.h"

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

}  // namespace
}  // namespace lintora::app::testing
