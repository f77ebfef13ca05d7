// Range boxes, the new-word filter and the new-word mark, wired to the session's rules.
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/window/form1.h"

namespace lintora::app {

void Form1::WireRangeControls() {
    // A change made by the rule itself runs the rule again on the new text; the caret then goes
    // after the last character.
    connect(text1_, &QLineEdit::textChanged, this, [this] {
        session_->Text1Changed();
        text1_->setCursorPosition(text1_->text().size());
    });
    connect(text2_, &QLineEdit::textChanged, this, [this] {
        session_->Text2Changed();
        text2_->setCursorPosition(text2_->text().size());
    });
    // Only the learner's click applies the range; unticking from code does not.
    connect(check1_, &QCheckBox::clicked, this, &Form1::ApplyRange);
    // Every change of the mark is written, also when the display sets it for a new word.
    connect(check2_, &QCheckBox::toggled, this, [this] { session_->MarkNewWord(); });

    // A click on a node toggles it once: a double click adds no second toggle.
    t1_->setHeaderHidden(true);
    t1_->setExpandsOnDoubleClick(false);
    t1_->setIconSize(QSize(16, 16));
    connect(t1_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { T1_NodeClick(node); });
}

void Form1::ApplyRange() {
    session_->ApplyRange(SelectedBank());
}

}  // namespace lintora::app
