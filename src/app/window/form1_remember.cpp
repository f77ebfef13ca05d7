// What the window remembers between runs: the last bank with its range and filter, the speed
// and the window's place.  Unused, the window starts as designed.
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "app/window/form1.h"
#include "app/startup/remembered_state.h"

namespace lintora::app {
namespace {

// True when the point lies in the usable area of any attached screen; with no screens listed the
// loop never runs and the remembered position is not used.
bool OnSomeScreen(const QPoint& corner) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(corner)) return true;
    }
    return false;
}

}  // namespace

// Takes the window as it stands: with no bank open, folder and bank keep RememberedState's
// defaults, and the range boxes are saved as typed, valid or not.
void Form1::RememberState() const {
    RememberedState remembered;
    if (open_bank_) {
        remembered.folder = open_bank_->folder;
        remembered.bank = open_bank_->bank;
    }
    remembered.range_start = text1_->text().toStdString();
    remembered.range_end = text2_->text().toStdString();
    remembered.new_words_only = check1_->isChecked();
    remembered.speed = combo1_->currentText().toStdString();
    remembered.position = pos();
    SaveRememberedState(paths_, remembered);
}

void Form1::RestoreState() {
    const RememberedState remembered = LoadRememberedState(paths_);
    // A position saved on a screen that is no longer attached would put the window out of sight,
    // so it then keeps its designed place.
    if (remembered.position && OnSomeScreen(*remembered.position)) move(*remembered.position);
    if (!remembered.speed.empty()) {
        const QString speed = QString::fromStdString(remembered.speed);
        // A speed from the list goes through the click handler; any other text is typed into the
        // editable box and handled as an edit.
        if (combo1_->findText(speed, Qt::MatchExactly) >= 0) {
            Combo1_Click(remembered.speed);
        } else {
            combo1_->setEditText(speed);
            Combo1_Change();
        }
    }
    // A bank that is gone is simply not opened again.
    if (remembered.bank.empty() || !FindBankNode(remembered.folder, remembered.bank)) return;
    OpenBankNode(remembered.folder, remembered.bank);
    if (state_.mWordCount == 0) return;
    // E.g. range "1" to "300" when the opened bank's range end is 300, with no filter, matches
    // what opening already gives, so nothing more is restored.
    const bool whole_bank =
        remembered.range_start == "1" && remembered.range_end == std::to_string(state_.mRangeEnd);
    if (remembered.range_start.empty() || remembered.range_end.empty() ||
        (whole_bank && !remembered.new_words_only)) {
        return;
    }
    text1_->setText(QString::fromStdString(remembered.range_start));
    text2_->setText(QString::fromStdString(remembered.range_end));
    check1_->setChecked(remembered.new_words_only);
    ApplyRange();
    // ApplyRange has used the restored boxes already; a set flag would make the next review apply
    // them again.
    state_.mRangeChanged = false;
}

}  // namespace lintora::app
