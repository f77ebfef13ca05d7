/*
 * Builds the main window and implements the generic control calls the study rules make. The
 * constructor creates the BankSession with hooks back into this window, then builds the layout,
 * menus, range controls, player, recording and keys. Load then fixes the size, centres the window
 * and fills the tree. The StudyView calls map each Control to its widget or action through
 * switches, and give nothing or defaults for controls the window lacks. Messages raised before the
 * first show are queued and replayed once the window is up.
 */
#include "app/window/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include "app/window/click_label.h"
#include "app/dialogs/prompt.h"
#include "cards/dialog/form2.h"
#include "common/file_attributes.h"
#include "player/study_clock.h"
#include "player/study_player.h"
#include "recording/recording_pass.h"
#include "wordbank/phonetic.h"

namespace lintora::app {

using wordbank::Control;

Form1::Form1(AppPaths paths, speech::SpeechEngine& speech, speech::SpeechSynthesizer* synthesizer,
             QWidget* parent)
    : QMainWindow(parent), paths_(std::move(paths)), speech_(speech), synthesizer_(synthesizer) {
    // The session reaches the recorder, the timers and the speech engine only through these hooks.
    SessionHooks hooks;
    hooks.stop_recorder = [this] { StopRecorderForBankSwitch(); };
    // Both study timers and the recording timer are stopped together.
    hooks.stop_timers = [this] {
        SetTimerEnabled(player::StudyTimers::Timer::kTimer1, false);
        SetTimerEnabled(player::StudyTimers::Timer::kTimer2, false);
        SetRecordingTimer(false);
    };
    hooks.speech = &speech_;
    // state_ is declared before session_, so it is already constructed when the session is given a
    // reference to it.
    session_ = std::make_unique<BankSession>(state_, *this, paths_.WordDir(), std::move(hooks));

    // The widgets are built here, but the bank tree is filled only by Load.
    BuildLayout();
    BuildMenus();
    WireRangeControls();
    BuildPlayer();
    BuildRecording();
    ApplySpeechSettings();
    BuildKeys();
}

Form1::~Form1() = default;

void Form1::Load() {
    // The fixed size comes from the layout; it must be in force before the window is centred.
    if (layout()) layout()->activate();
    CentreOnScreen();
    ApplyDisplayFonts();
    // When the word folder is missing, only the message and the empty folder are made; the tree
    // and the remembered state are skipped.
    if (!IsDirectory(paths_.WordDir())) {
        ShowMessage("词库丢失，请首选下载词库！");
        QDir().mkdir(QString::fromStdString(paths_.WordDir()));  // only the word folder itself
        return;
    }
    BuildBankTree();
    // The remembered state is taken up only after the tree holds the banks.
    RestoreState();
}

void Form1::CentreOnScreen() {
    // Without a primary screen, the window stays where it is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // frameGeometry includes the title bar and borders, so the whole framed window is centred. For
    // example, a 1920-pixel-wide screen at x 0 and an 800-pixel-wide frame give x = 560.
    move(area.x() + (area.width() - frameGeometry().width()) / 2,
         area.y() + (area.height() - frameGeometry().height()) / 2);
}

// There is no label2_, so 2 and any number outside the cases give nullptr.
QLabel* Form1::Label(int number) const {
    switch (number) {
        case 1:
            return label1_;
        case 3:
            return label3_;
        case 4:
            return label4_;
        case 5:
            return label5_;
        case 6:
            return label6_;
        case 7:
            return label7_;
        case 8:
            return label8_;
        case 9:
            return label9_;
        default:
            return nullptr;
    }
}

QPushButton* Form1::Command(int number) const {
    switch (number) {
        case 1:
            return command1_;
        case 2:
            return command2_;
        case 3:
            return command3_;
        default:
            return nullptr;
    }
}

// Any number other than 1, 2 or 3 returns timer4_.
QTimer& Form1::Timer(int number) {
    switch (number) {
        case 1:
            return timer1_;
        case 2:
            return timer2_;
        case 3:
            return timer3_;
        default:
            return timer4_;
    }
}

// Controls without a case here, such as the check boxes and the slider, ignore captions.
void Form1::SetCaption(Control control, const std::string& text) {
    const QString caption = QString::fromStdString(text);
    switch (control) {
        case Control::Label4:
            label4_->setText(caption);
            break;
        case Control::Label5:
            label5_->setText(caption);
            label5_->adjustSize();
            break;
        case Control::Label6:
            // The raw phonetic codes are kept, so Caption returns what was set rather than the IPA
            // that is shown.
            phonetic_codes_ = text;
            label6_->setText(QString::fromStdString(wordbank::PhoneticToIpa(text)));
            label6_->adjustSize();
            // Label6 and Label9 resize with their text, so the closing bracket is placed again
            // after either changes.
            PlaceClosingBracket();
            break;
        case Control::Label7:
            // Label7's whole text is kept; ShowDefinition decides what is shown.
            definition_text_ = text;
            ShowDefinition();
            break;
        case Control::Label8:
            label8_->setText(caption);
            label8_->adjustSize();
            break;
        case Control::Label9:
            label9_->setText(caption);
            label9_->adjustSize();
            PlaceClosingBracket();
            break;
        case Control::Text1:
            text1_->setText(caption);
            break;
        case Control::Text2:
            text2_->setText(caption);
            break;
        case Control::Text3:
            text3_->setText(caption);
            break;
        case Control::Combo1:
            // For Combo1 the caption goes into the edit text, not into a list item.
            combo1_->setEditText(caption);
            break;
        case Control::Command1:
            command1_->setText(caption);
            break;
        case Control::Command2:
            command2_->setText(caption);
            break;
        case Control::Command3:
            command3_->setText(caption);
            break;
        default:
            break;
    }
}

// Each case reads back the control that SetCaption writes. Label6 and Label7 return the stored
// strings, not the label text.
std::string Form1::Caption(Control control) const {
    switch (control) {
        case Control::Label4:
            return label4_->text().toStdString();
        case Control::Label5:
            return label5_->text().toStdString();
        case Control::Label6:
            return phonetic_codes_;
        case Control::Label7:
            return definition_text_;
        case Control::Label8:
            return label8_->text().toStdString();
        case Control::Label9:
            return label9_->text().toStdString();
        case Control::Text1:
            return text1_->text().toStdString();
        case Control::Text2:
            return text2_->text().toStdString();
        case Control::Text3:
            return text3_->text().toStdString();
        case Control::Combo1:
            return combo1_->currentText().toStdString();
        case Control::Command1:
            return command1_->text().toStdString();
        case Control::Command2:
            return command2_->text().toStdString();
        case Control::Command3:
            return command3_->text().toStdString();
        default:
            return std::string();
    }
}

// Each control maps to a widget or to an action, never both; tool buttons and menu entries are
// actions.
Form1::Handle Form1::HandleOf(Control control) const {
    switch (control) {
        case Control::Label4:
            return {label4_, nullptr};
        case Control::Label5:
            return {label5_, nullptr};
        case Control::Label6:
            return {label6_, nullptr};
        case Control::Label7:
            return {label7_, nullptr};
        case Control::Label8:
            return {label8_, nullptr};
        case Control::Label9:
            return {label9_, nullptr};
        case Control::Line1:
            return {line1_, nullptr};
        case Control::Text1:
            return {text1_, nullptr};
        case Control::Text2:
            return {text2_, nullptr};
        case Control::Text3:
            return {text3_, nullptr};
        case Control::Combo1:
            return {combo1_, nullptr};
        case Control::Check1:
            return {check1_, nullptr};
        case Control::Check2:
            return {check2_, nullptr};
        case Control::Command1:
            return {command1_, nullptr};
        case Control::Command2:
            return {command2_, nullptr};
        case Control::Command3:
            return {command3_, nullptr};
        case Control::S1:
            return {s1_, nullptr};
        case Control::Tool1:
            // tool_ is indexed by the toolbar button number, so Tool1 is tool_[1].
            return {nullptr, tool_[1]};
        case Control::Tool2:
            return {nullptr, tool_[2]};
        case Control::Tool4:
            return {nullptr, tool_[4]};
        case Control::Tool5:
            return {nullptr, tool_[5]};
        case Control::Tool8:
            return {nullptr, tool_[8]};
        case Control::MenuCards:
            return {nullptr, menu_cards_};
        case Control::MenuWordList:
            return {nullptr, menu_word_list_};
        case Control::MenuQuickMp3:
            return {nullptr, menu_quick_mp3_};
        default:
            return {};  // controls this window does not have
    }
}

// A control with neither handle is ignored.
void Form1::SetEnabled(Control control, bool enabled) {
    const Handle handle = HandleOf(control);
    if (handle.widget) handle.widget->setEnabled(enabled);
    if (handle.action) handle.action->setEnabled(enabled);
}

bool Form1::IsEnabled(Control control) const {
    const Handle handle = HandleOf(control);
    if (handle.widget) return handle.widget->isEnabled();
    if (handle.action) return handle.action->isEnabled();
    // A control with no handle reports itself as disabled.
    return false;
}

void Form1::SetVisible(Control control, bool visible) {
    const Handle handle = HandleOf(control);
    if (handle.widget) handle.widget->setVisible(visible);
    if (handle.action) handle.action->setVisible(visible);
}

// Only the two check boxes can be checked; the call does nothing for any other control.
void Form1::SetChecked(Control control, bool checked) {
    if (control == Control::Check1) check1_->setChecked(checked);
    if (control == Control::Check2) check2_->setChecked(checked);
}

bool Form1::IsChecked(Control control) const {
    if (control == Control::Check1) return check1_->isChecked();
    if (control == Control::Check2) return check2_->isChecked();
    return false;
}

void Form1::SetSliderMinimum(int32_t value) {
    s1_->setMinimum(value);
}
void Form1::SetSliderMaximum(int32_t value) {
    s1_->setMaximum(value);
}


void Form1::ShowMessage(const std::string& text) {
    // While messages are held, a closure that calls this method again is queued. When it is
    // replayed, holding is already off, so the prompt shows.
    if (HoldUntilShown([this, text] { ShowMessage(text); })) return;
    ShowPrompt(this, QString::fromStdString(text));
}

void Form1::ShowNotice(const std::string& text) {
    if (HoldUntilShown([this, text] { ShowNotice(text); })) return;
    ShowNoticePrompt(this, QString::fromStdString(text));
}

void Form1::HoldMessagesUntilShown() {
    holding_messages_ = true;
}

// Returns true when the caller must not show its message now.
bool Form1::HoldUntilShown(std::function<void()> show) {
    if (!holding_messages_) return false;
    held_messages_.push_back(std::move(show));
    return true;
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show after HoldMessagesUntilShown replays the queue; later shows return here.
    if (!holding_messages_) return;
    holding_messages_ = false;
    // After the window manager has put the window up, so that the boxes come above it.
    QTimer::singleShot(0, this, [this] {
        // Swapping empties held_messages_ before any message runs, so the loop walks a local list.
        std::vector<std::function<void()>> held;
        held.swap(held_messages_);
        for (const auto& show : held) show();
    });
}

}  // namespace lintora::app
