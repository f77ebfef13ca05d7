// The phonetic's closing bracket follows it at a fixed gap, whatever its length.
#include <QCheckBox>
#include <QLabel>

#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

// The fixture adds nothing to WindowTest; it only gives these tests their own suite name.
class WordDisplayTest : public WindowTest {};

// The bracket's x is taken from the phonetic label's right edge (x plus width) plus 2 pixels.
// Checking it again after a much longer caption shows that the gap is recomputed from the label's
// new width, not fixed at its first place.
TEST_F(WordDisplayTest, ClosingBracketSitsThirtyTwipsAfterThePhonetic) {
    AddBank("cet4", "b.wrd",
            {{1, "ox", "Cks", "牛", "0"},
             {2, "internationalization", "7intE7nABEnElai5zeiBEn", "国际化", "1"},
             {3, "and", "", "和", "1"}});
    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4", "b"));
    QLabel* phonetic = form->Label(6);
    QLabel* bracket = form->Label(9);
    const int short_right = phonetic->x() + phonetic->width();
    EXPECT_EQ(bracket->x(), short_right + 2);

    // Setting the captions directly must widen the phonetic label by more than 100 pixels and move
    // the bracket with it, keeping the same gap and the same top.
    form->SetCaption(wordbank::Control::Label6, "7intE7nABEnElai5zeiBEn");
    form->SetCaption(wordbank::Control::Label9, "]");
    EXPECT_GT(phonetic->x() + phonetic->width(), short_right + 100);
    EXPECT_EQ(bracket->x(), phonetic->x() + phonetic->width() + 2);
    EXPECT_EQ(bracket->y(), phonetic->y());
}

// The word's last field "1" is expected to show as Check2 ticked. Labels 8 and 9 stay empty
// because the phonetic field is empty.
TEST_F(WordDisplayTest, WordWithoutPhoneticShowsNoBracketsButItsMark) {
    AddBank("cet4", "b.wrd", {{1, "and", "", "和", "1"}});
    auto form = MakeWindow();
    Click(*form, Node(*form, "cet4", "b"));
    EXPECT_EQ(form->Label(5)->text(), "and");
    EXPECT_EQ(form->Label(8)->text(), "");
    EXPECT_EQ(form->Label(9)->text(), "");
    EXPECT_TRUE(form->Check2()->isChecked());
}

}  // namespace
}  // namespace lintora::app::testing
