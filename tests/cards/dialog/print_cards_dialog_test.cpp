/*
 * Exercises PrintWordCards and its PrintCardsDialog against an in-memory bank of 230 words by
 * default. The hooks return the temporary folder when browsing, log each replace question and
 * answer it with replace_, and log every message in told_. Tests fill the folder and file-name
 * fields and click ok. They then read the PDF with PdfInfo, or check that one message was told and
 * the dialog stayed open.
 */
#include "cards/dialog/print_cards_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "pdf_tools.h"
#include "wordbank/word_bank_file.h"

namespace lintora::cards {
namespace {

namespace fs = std::filesystem;

class PrintCardsDialogTest : public ::testing::Test {
  protected:
    // Creates one offscreen QApplication for the suite. Its argc and argv are static so they
    // outlive the application.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 3;
            static char a0[] = "print_cards_dialog_test", a1[] = "-platform", a2[] = "offscreen";
            static char* argv[] = {a0, a1, a2, nullptr};
            new QApplication(argc, argv);
        }
    }

    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lintora_print_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Each test starts with 230 words, enough to fill many sheets.
        OpenWords(230);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fs::remove_all(dir_);
    }

    void OpenWords(int count) {
        std::vector<wordbank::Word> words;
        for (int i = 1; i <= count; ++i) {
            // Word i has serial i, word "w" followed by i, and a definition numbered i.
            words.push_back({i, "w" + std::to_string(i), "", "释义" + std::to_string(i), "0"});
        }
        ASSERT_TRUE(state_.gWordSet
                        .Open(wordbank::WholeBankQuery(),
                              std::make_shared<wordbank::MemoryWordTable>(words))
                        .ok());
        state_.mWordCount = count;
    }

    // apply_range goes to PrintWordCards, which calls it when state_.mRangeChanged is set.
    PrintCardsDialog* Open(const std::function<void()>& apply_range = {}) {
        PrintCardsDialog::Context hooks;
        hooks.choose_folder = [this](QWidget*, const std::string&) { return dir_.string(); };
        hooks.confirm_replace = [this](QWidget*, const std::string& path) {
            asked_.push_back(path);
            return replace_;
        };
        hooks.tell = [this](QWidget*, const std::string& text) { told_.push_back(text); };
        return PrintWordCards(nullptr, state_, apply_range, hooks);
    }

    fs::path dir_;
    wordbank::StudyState state_;
    std::vector<std::string> asked_, told_;
    bool replace_ = true;
};

TEST_F(PrintCardsDialogTest, PrintsTheWholeSelectionWithTheChosenOptions) {
    // The default PDF name comes from this bank file: the same base name with ".pdf" in place of
    // ".wrd".
    state_.mBankFile = "/banks/四级核心.wrd";
    QPointer<PrintCardsDialog> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("打印单词卡片"));
    EXPECT_TRUE(dialog->paper_a4->isChecked());
    EXPECT_TRUE(dialog->ten_per_page->isChecked());
    EXPECT_FALSE(dialog->backs->isChecked());
    EXPECT_EQ(dialog->file_name->text(), QStringLiteral("四级核心.pdf"));
    // A second command returns the open dialog instead of making a new one.
    EXPECT_EQ(Open(), dialog.data()) << "one dialog at a time";

    dialog->browse->click();
    EXPECT_EQ(dialog->folder->text().toStdString(), dir_.string());
    dialog->paper_letter->setChecked(true);
    dialog->eight_per_page->setChecked(true);
    dialog->backs->setChecked(true);
    dialog->file_name->setText(QStringLiteral("第一课"));  // ".pdf" is added
    dialog->ok->click();

    const std::string pdf = (dir_ / "第一课.pdf").string();
    // The dialog may already be deleted, so a null QPointer passes as well as a hidden dialog.
    ASSERT_TRUE(dialog.isNull() || !dialog->isVisible()) << "closes after printing";
    ASSERT_TRUE(fs::exists(pdf)) << (told_.empty() ? "" : told_.back());
    // 230 cards at 8 a sheet fill 29 sheets, because 230 / 8 = 28.75 rounds up. The backs add
    // another 29 pages, giving 58.
    EXPECT_EQ(testing::PdfInfo(pdf, "Pages"), "58");  // 230 cards, 8 a sheet, with backs
    EXPECT_EQ(testing::PdfInfo(pdf, "Page size"), "612 x 792 pts (letter)");
    ASSERT_EQ(told_.size(), 1u);
    // The closing message reports how many cards were printed.
    EXPECT_NE(told_[0].find("230 张"), std::string::npos) << told_[0];
}

TEST_F(PrintCardsDialogTest, ProblemsAreToldAndNothingIsWritten) {
    PrintCardsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const struct {
        std::string folder;
        QString name;
        const char* told;
    } cases[] = {
        {(dir_ / "missing").string(), QStringLiteral("a.pdf"), "保存文件夹不存在"},
        {dir_.string(), QStringLiteral("  "), "请输入 PDF 文件名"},
        {dir_.string(), QStringLiteral("sub/a.pdf"), "请输入 PDF 文件名"},
    };
    // Each bad input yields exactly one message starting with the expected text, and the dialog
    // stays open. The inputs are a missing folder, a blank name and a name containing a slash.
    for (const auto& c : cases) {
        told_.clear();
        dialog->folder->setText(QString::fromStdString(c.folder));
        dialog->file_name->setText(c.name);
        dialog->ok->click();
        ASSERT_EQ(told_.size(), 1u) << c.told;
        EXPECT_EQ(told_[0].rfind(c.told, 0), 0u) << told_[0];
        EXPECT_TRUE(dialog->isVisible()) << "stays open to be corrected";
    }

    // An existing file is replaced only when the learner agrees; a read-only one never.
    const std::string existing = (dir_ / "old.pdf").string();
    std::ofstream(existing) << "old";
    dialog->folder->setText(QString::fromStdString(dir_.string()));
    // "old" gains ".pdf" and so matches the existing file. The question carries its full path, and
    // replace_ = false declines it.
    dialog->file_name->setText(QStringLiteral("old"));
    replace_ = false;
    dialog->ok->click();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], existing);

    dialog->file_name->setText(QStringLiteral("old.pdf"));
    ::chmod(existing.c_str(), 0444);
    replace_ = true;
    told_.clear();
    // Even after a yes, a read-only file cannot be replaced: an error is told and the old contents
    // remain.
    dialog->ok->click();
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0].rfind("无法保存 PDF：", 0), 0u) << told_[0];
    std::ifstream in(existing);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // Only old.pdf is in the folder, so no other file was left behind by the failed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
    dialog->close();
}

TEST_F(PrintCardsDialogTest, TheCommandAppliesAPendingRangeAndOpensNothingWhenEmpty) {
    state_.mRangeChanged = true;
    int applied = 0;
    // The range hook empties the bank. It runs once, the flag is cleared, and with no words
    // selected no dialog opens.
    QPointer<PrintCardsDialog> dialog = Open([&] {
        ++applied;
        OpenWords(0);
    });
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(state_.mRangeChanged);
    EXPECT_TRUE(dialog.isNull());
}

}  // namespace
}  // namespace lintora::cards
