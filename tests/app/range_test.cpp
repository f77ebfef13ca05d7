// The range boxes, ApplyRange and the new-word filter through the main window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <sys/stat.h>

#include "app/rules/bank_session.h"
#include "window_fixture.h"
#include "wordbank/bank_writer.h"

namespace lintora::app::testing {
namespace {

class RangeTest : public WindowTest {
  protected:
    // A bank of 10 words with serial numbers 1..10, words 3 and 7 marked new.
    std::unique_ptr<Form1> OpenTenWords() {
        auto words = Words(10);
        words[2].flag = "1";
        words[6].flag = "1";
        AddBank("cet4", "ten.wrd", words);
        auto form = MakeWindow();
        Click(*form, Node(*form, "cet4", "ten"));
        return form;
    }
};

TEST_F(RangeTest, TypingIntoTheBoxesRunsTheirRules) {
    auto form = OpenTenWords();
    ASSERT_FALSE(form->state().mRangeChanged);
    form->Text1()->setText("0");
    EXPECT_EQ(form->Text1()->text(), "1");
    EXPECT_TRUE(form->state().mRangeChanged);
    form->Text1()->setText("10");
    EXPECT_EQ(form->Text1()->text(), "1");
    form->Text2()->setText("11");
    EXPECT_EQ(form->Text2()->text(), "10");
    EXPECT_EQ(form->Text2()->cursorPosition(), 2);
    form->Text2()->setText("");
    EXPECT_EQ(form->Text2()->text(), "");
}

struct ApplyCase {
    const char* name;
    const char* start;
    const char* end;
    bool new_words_only;
    int expected_count;      // -1: the range error
    const char* first_word;  // shown after applying
};

TEST_F(RangeTest, ApplyRangeCases) {
    const ApplyCase cases[] = {
        {"whole bank", "1", "10", false, 10, "word1"},
        {"one-word range", "5", "5", false, 1, "word5"},
        {"middle", "4", "8", false, 5, "word4"},
        {"new words in range", "1", "10", true, 2, "word3"},
        {"no marked word in range", "4", "6", true, 0, ""},
        {"empty start box", "", "5", false, -1, nullptr},
        {"empty end box", "2", "", false, -1, nullptr},
        {"end below start", "6", "5", false, -1, nullptr},
        {"not a 16-bit number", "1", "9x", false, 0, ""},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        auto form = OpenTenWords();
        form->Text1()->setText(c.start);
        form->Text2()->setText(c.end);
        form->Check1()->setChecked(c.new_words_only);
        form->ApplyRange();
        if (c.expected_count < 0) {
            EXPECT_EQ(messages_, QStringList{"选词范围错误!"});
            EXPECT_EQ(form->Text1()->text(), "1");
            EXPECT_EQ(form->Text2()->text(), "10");
            EXPECT_EQ(form->state().mWordCount, 10);  // the selection stays as it was
            EXPECT_EQ(form->Label(5)->text(), "word1");
            EXPECT_TRUE(form->state().mRangeChanged);
            continue;
        }
        EXPECT_TRUE(messages_.isEmpty());
        EXPECT_EQ(form->state().mWordCount, c.expected_count);
        EXPECT_EQ(form->state().mPosition, 1);
        EXPECT_EQ(form->S1()->value(), form->S1()->minimum());
        EXPECT_EQ(form->Label(5)->text(), c.first_word);
        EXPECT_EQ(form->Label(7)->text(), "");  // the definition stays hidden
    }
    EXPECT_EQ(speech_.spoken.size(), std::size(cases));  // only each bank opening spoke
}

TEST_F(RangeTest, RangeGoesBySerialNumbersNotPositions) {
    AddBank("cet4", "gaps.wrd", Words(6, 1, 3));  // serials 1, 4, 7, 10, 13, 16
    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4", "gaps"));
    EXPECT_EQ(form->Text2()->text(), "16");  // the highest serial, not the word count
    form->Text2()->setText("5");
    form->ApplyRange();
    EXPECT_EQ(form->state().mWordCount, 2);  // serials 1 and 4
    EXPECT_EQ(form->S1()->maximum(), 2);
}

TEST_F(RangeTest, FolderNodeSelectedStillQueriesTheOpenBank) {
    auto form = OpenTenWords();
    Click(*form, Node(*form, "cet4"));  // collapses the folder; the bank stays open
    form->Text1()->setText("2");
    form->Text2()->setText("3");
    form->ApplyRange();
    EXPECT_EQ(form->state().mWordCount, 2);
    EXPECT_EQ(form->Label(5)->text(), "word2");
}

TEST_F(RangeTest, MovingInTheTreeWithoutAClickKeepsTheRangeOnTheOpenBank) {
    auto form = OpenTenWords();
    const std::string other = AddBank("cet4", "zz.wrd", Words(3));
    auto* other_node = new QTreeWidgetItem(Node(*form, "cet4"), {"zz"});
    form->T1()->setCurrentItem(other_node);  // what the arrow keys do: no click, nothing opened
    form->Text1()->setText("2");
    form->Text2()->setText("6");
    form->ApplyRange();
    EXPECT_EQ(form->state().mWordCount, 5);
    EXPECT_EQ(form->Label(5)->text(), "word2");
    EXPECT_EQ(MarkerByte(other), 0);
}

TEST_F(RangeTest, TheEndBoxReachesTheHighestSerialWhenNumbersHaveGaps) {
    auto words = Words(10, 2, 2);  // serials 2, 4, ..., 20
    words[9].flag = "1";
    AddBank("cet4", "gaps.wrd", words);
    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4", "gaps"));
    EXPECT_EQ(form->state().mWordCount, 10);
    EXPECT_EQ(form->Text2()->text(), "20");
    form->Text2()->setText("21");
    EXPECT_EQ(form->Text2()->text(), "20");
    form->Text1()->setText("15");
    EXPECT_EQ(form->Text1()->text(), "15");
    form->ApplyRange();
    EXPECT_EQ(form->state().mWordCount, 3);
    EXPECT_EQ(form->Label(5)->text(), "word16");
    // The marked word at the top of the bank is found by the new-word filter.
    form->Text1()->setText("1");
    form->Check1()->click();
    EXPECT_EQ(form->state().mWordCount, 1);
    EXPECT_EQ(form->Label(5)->text(), "word20");
}

TEST_F(RangeTest, AMarkThatCannotBeStoredIsUndoneOnScreenAndExplained) {
    // Real bank files, read and written through the Jet engine.
    QDir().mkpath(WordDir() + "/cet4");
    const std::string stick = paths_.WordDir() + "/cet4/stick.wrd";
    const std::string locked = paths_.WordDir() + "/cet4/locked.wrd";
    ASSERT_TRUE(wordbank::CreateBank(stick, Words(3), false).ok());
    ASSERT_TRUE(wordbank::CreateBank(locked, Words(3), false).ok());
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    auto form = std::make_unique<Form1>(paths_, speech_);
    form->Load();

    Click(*form, Node(*form, "cet4", "stick"));
    ASSERT_EQ(form->Label(5)->text(), "word1");
    form->Check2()->click();  // stored
    EXPECT_TRUE(form->Check2()->isChecked());
    EXPECT_TRUE(messages_.isEmpty());
    // The bank goes away under the program (a stick pulled out): the next mark cannot be stored.
    form->Toolbar1_ButtonClick(5);  // forward: definition, then the next word
    form->Toolbar1_ButtonClick(5);
    ASSERT_EQ(form->Label(5)->text(), "word2");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(stick)));
    form->Check2()->click();
    EXPECT_FALSE(form->Check2()->isChecked());

    // A bank marked read-only can be studied, not marked.
    Click(*form, Node(*form, "cet4", "locked"));
    ASSERT_EQ(form->Label(5)->text(), "word1");
    form->Check2()->click();
    EXPECT_FALSE(form->Check2()->isChecked());

    const QString prefix = QString::fromUtf8(kMarkNotStoredText.data(), kMarkNotStoredText.size());
    ASSERT_EQ(messages_.size(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(messages_[k].startsWith(prefix)) << messages_[k].toStdString();
        EXPECT_TRUE(messages_[k].contains(k == 0 ? "stick.wrd" : "locked.wrd"))
            << messages_[k].toStdString();
    }
}

TEST_F(RangeTest, CheckingWithNoBankOpenChangesOnlyTheBox) {
    QDir().mkpath(WordDir());
    auto form = MakeWindow();
    form->Check2()->click();
    EXPECT_TRUE(form->Check2()->isChecked());
    form->Check1()->click();  // applies the range: no bank node, nothing to query
    EXPECT_EQ(form->state().mWordCount, 0);
}

}  // namespace
}  // namespace lintora::app::testing
