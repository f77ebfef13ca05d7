/*
 * Runs a practice drill in a dialog with two stacked pages: the first picks the drill mode and
 * word list, the second asks questions and shows answers. StartDrill makes a practice::Drill with
 * the dialog as its front end; ShowQuestion, ShowAnswer, ShowSummary and Say present the drill's
 * state, and the dialog forwards the learner's input back to the drill. Every key, whether it
 * reaches the dialog or the answer box, goes first through HandleKey, which acts by the drill's
 * phase and mode.
 */
#include "app/dialogs/practice_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/startup/fonts.h"
#include "wordbank/phonetic.h"

namespace lintora::app {
namespace {

using practice::AnswerVerdict;
using practice::DrillMode;
using practice::LetterStep;

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Escapes the letters and shows them red and underlined, the mark for letters that differ.
QString Marked(const QString& letters) {
    return "<span style=\"color:#d01010; text-decoration:underline\">" + letters.toHtmlEscaped() +
           "</span>";
}

// The drills in the order of the mode box.
constexpr std::array<DrillMode, 4> kModes = {DrillMode::kDictation, DrillMode::kSpelling,
                                             DrillMode::kChoice, DrillMode::kReverseChoice};

// Chinese labels of the four grades; any other value gives an empty string.
QString GradeText(review::Grade grade) {
    switch (grade) {
        case review::Grade::kAgain: return "忘记";
        case review::Grade::kHard: return "困难";
        case review::Grade::kGood: return "良好";
        case review::Grade::kEasy: return "简单";
    }
    return {};
}

}  // namespace

// The learner's answer with differences marked: matching steps stay plain, a missing letter shows
// as a red "_", and any other step shows its answer text in red.
QString MarkedAnswerHtml(const practice::AnswerCheck& check) {
    QString html;
    for (const LetterStep& step : check.steps) {
        if (step.kind == LetterStep::kSame) {
            html += Text(step.answer).toHtmlEscaped();
        } else {
            html += Marked(step.kind == LetterStep::kMissing ? QString("_") : Text(step.answer));
        }
    }
    return html;
}

// The right spelling from the same steps: letters the learner typed in excess have no place here
// and are left out, and every non-matching step shows its spelling in red. So one missing letter
// is a "_" in the answer line and a red letter in this one.
QString MarkedSpellingHtml(const practice::AnswerCheck& check) {
    QString html;
    for (const LetterStep& step : check.steps) {
        if (step.kind == LetterStep::kSame) {
            html += Text(step.spelling).toHtmlEscaped();
        } else if (step.kind != LetterStep::kExtra) {
            html += Marked(Text(step.spelling));
        }
    }
    return html;
}

PracticeDialog::PracticeDialog(Words words, RecorderFactory recorder,
                               speech::SpeechEngine& speech,
                               std::function<void(const wordbank::Word&)> forgotten,
                               QWidget* parent)
    : QDialog(parent), words_(std::move(words)), recorder_(std::move(recorder)), speech_(speech),
      forgotten_(std::move(forgotten)) {
    setWindowTitle("练习");
    auto* layout = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);

    // The first page: which drill, which words.
    auto* setup = new QWidget(pages_);
    auto* form = new QFormLayout(setup);
    mode_ = new QComboBox(setup);
    for (const DrillMode m : kModes) mode_->addItem(Text(std::string(practice::DrillModeTitle(m))));
    source_ = new QComboBox(setup);
    source_->addItem(QString("今日复习的单词（%1 个）").arg(words_.today.size()));
    source_->addItem(QString("当前范围（%1 个）").arg(words_.range.size()));
    // Starts on the current range when nothing is due today but the range has words; otherwise
    // today's words stay chosen.
    if (words_.today.empty() && !words_.range.empty()) source_->setCurrentIndex(1);
    show_ipa_ = new QCheckBox("拼写时显示音标", setup);
    start_ = new QPushButton("开始 (Enter)", setup);
    form->addRow("练习方式：", mode_);
    form->addRow("单词：", source_);
    form->addRow(show_ipa_);
    form->addRow(start_);
    pages_->addWidget(setup);

    // The drill page.
    auto* drill_page = new QWidget(pages_);
    auto* column = new QVBoxLayout(drill_page);
    progress_ = new QLabel(drill_page);
    prompt_ = new QLabel(drill_page);
    phonetic_ = new QLabel(drill_page);
    QFont prompt_font(ChineseFontFamily());
    prompt_font.setPixelSize(24);
    prompt_font.setBold(true);
    prompt_->setFont(prompt_font);
    prompt_->setWordWrap(true);
    QFont phonetic_font(PhoneticFontFamily());
    phonetic_font.setPixelSize(19);
    phonetic_->setFont(phonetic_font);
    for (QLabel* label : {prompt_, phonetic_}) label->setAlignment(Qt::AlignCenter);
    answer_ = new QLineEdit(drill_page);
    answer_->setAlignment(Qt::AlignCenter);
    answer_->installEventFilter(this);
    column->addWidget(progress_);
    column->addWidget(prompt_);
    column->addWidget(phonetic_);
    column->addWidget(answer_);
    // Each button passes its own index to Choose, so button 1 picks option 0.
    for (size_t i = 0; i < choices_.size(); ++i) {
        choices_[i] = new QPushButton(drill_page);
        choices_[i]->setStyleSheet("text-align: left; padding: 4px 8px");
        connect(choices_[i], &QPushButton::clicked, this, [this, i] { Choose(i); });
        column->addWidget(choices_[i]);
    }
    hear_again_ = new QPushButton("再听一遍 (Ctrl+R)", drill_page);
    column->addWidget(hear_again_);
    result_ = new QLabel(drill_page);
    result_->setTextFormat(Qt::RichText);
    result_->setWordWrap(true);
    result_->setAlignment(Qt::AlignCenter);
    grade_ = new QLabel(drill_page);
    grade_->setAlignment(Qt::AlignCenter);
    remembered_ = new QPushButton("其实我记得 (Y)", drill_page);
    message_ = new QLabel(drill_page);
    message_->setWordWrap(true);
    column->addWidget(result_);
    column->addWidget(grade_);
    column->addWidget(remembered_);
    column->addWidget(message_);
    pages_->addWidget(drill_page);

    connect(start_, &QPushButton::clicked, this, &PracticeDialog::StartDrill);
    connect(hear_again_, &QPushButton::clicked, this, &PracticeDialog::HearAgain);
    connect(remembered_, &QPushButton::clicked, this, &PracticeDialog::Remembered);
    // The dictation prompt is a link, and activating it plays the word again.
    connect(prompt_, &QLabel::linkActivated, this, [this] { HearAgain(); });
    // Keys go to the dialog and the answer box, not to a button that happens to have focus.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setFocusPolicy(Qt::NoFocus);
        // With no autoDefault button the dialog has no default button, so Enter is left to
        // HandleKey.
        b->setAutoDefault(false);
    }
    resize(460, 420);
}

PracticeDialog::~PracticeDialog() = default;

void PracticeDialog::StartDrill() {
    // A drill already running ignores a second start.
    if (drill_) return;
    // currentIndex is -1 for an empty box, clamped to 0; index i picks kModes[i], the order the
    // box was filled in.
    const DrillMode mode = kModes[static_cast<size_t>(std::max(0, mode_->currentIndex()))];
    const auto& asked = source_->currentIndex() == 1 ? words_.range : words_.today;
    // With no words the drill page shows a message and no drill is made, so Enter keeps reaching
    // StartDrill.
    if (asked.empty()) {
        message_->setText("没有可以练习的单词。");
        pages_->setCurrentIndex(1);
        prompt_->setText("没有可以练习的单词");
        return;
    }
    // Questions come from the chosen list with the whole bank and words_.seed, the recorder from
    // the factory for this mode.
    drill_ = std::make_unique<practice::Drill>(
        mode, practice::MakeQuestions(mode, asked, words_.bank, words_.seed), recorder_(mode),
        static_cast<practice::DrillFrontEnd&>(*this));
    setWindowTitle("练习 · " + Text(std::string(practice::DrillModeTitle(mode))));
    pages_->setCurrentIndex(1);
    // Typed modes show the answer box and hide the four buttons; choice modes do the opposite.
    const bool typed = !practice::IsChoiceMode(mode);
    answer_->setVisible(typed);
    for (QPushButton* b : choices_) b->setVisible(!typed);
    hear_again_->setVisible(practice::IsHeardBeforeAnswer(mode));
    // In a typed mode a plain R would go into the answer box, so the shortcut there is Ctrl+R;
    // HandleKey takes plain R only in choice modes.
    hear_again_->setText(typed ? "再听一遍 (Ctrl+R)" : "再听一遍 (R)");
    drill_->Start();
}

void PracticeDialog::ShowQuestion(const practice::DrillQuestion& q, int32_t number,
                                  int32_t total) {
    const DrillMode mode = drill_->mode();
    progress_->setText(QString("第 %1 个，共 %2 个").arg(number).arg(total));
    // What the previous answer left is cleared, and 其实我记得 stays off until an answer is shown.
    result_->clear();
    grade_->clear();
    message_->clear();
    remembered_->setEnabled(false);
    phonetic_->clear();
    const std::string ipa = wordbank::PhoneticToIpa(q.word.phonetic);
    switch (mode) {
        case DrillMode::kDictation:
            // A click on the prompt says the word again.
            prompt_->setText("<a href=\"again\" style=\"text-decoration:none\">听写：请写出听到的单词（点此再听）</a>");
            break;
        case DrillMode::kSpelling:
            prompt_->setText(Text(q.word.definition).toHtmlEscaped());
            if (show_ipa_->isChecked() && !ipa.empty()) phonetic_->setText("[" + Text(ipa) + "]");
            break;
        case DrillMode::kChoice:
            prompt_->setText(Text(q.word.word).toHtmlEscaped());
            if (!ipa.empty()) phonetic_->setText("[" + Text(ipa) + "]");
            break;
        case DrillMode::kReverseChoice:
            prompt_->setText(Text(q.word.definition).toHtmlEscaped());
            break;
    }
    // Options beyond the question's count are blanked and disabled: with three options the fourth
    // button is empty. kChoice buttons show definitions, reverse choice buttons show words.
    for (size_t i = 0; i < choices_.size(); ++i) {
        const bool shown = i < q.choices.options.size();
        const auto& option = shown ? q.choices.options[i] : wordbank::Word{};
        choices_[i]->setText(shown ? QString("%1. %2").arg(i + 1).arg(Text(
                                         mode == DrillMode::kChoice ? option.definition
                                                                    : option.word))
                                   : QString());
        choices_[i]->setEnabled(shown);
        // Resets the colours ShowAnswer gave the right and the chosen option.
        choices_[i]->setStyleSheet("text-align: left; padding: 4px 8px");
    }
    answer_->clear();
    answer_->setReadOnly(false);
    // In a typed mode the focus goes to the answer box even before the page is visible.
    if (answer_->isVisible() || !practice::IsChoiceMode(mode)) answer_->setFocus();
}

void PracticeDialog::ShowAnswer(const practice::DrillAnswer& a) {
    const auto& word = a.question->word;
    const std::string ipa = wordbank::PhoneticToIpa(word.phonetic);
    QString html;
    switch (a.check.verdict) {
        case AnswerVerdict::kExact:
            html = "<span style=\"color:#108010; font-size:20px\">✔ 正确</span>";
            break;
        case AnswerVerdict::kSlip:
            html = "<span style=\"color:#c08000; font-size:20px\">≈ 小错</span>";
            break;
        case AnswerVerdict::kWrong:
            html = "<span style=\"color:#d01010; font-size:20px\">✘ 错误</span>";
            break;
    }
    // Only a typed answer that is not exact gets the marked lines; exact typed answers and every
    // choice answer show just the word.
    if (!practice::IsChoiceMode(drill_->mode()) && a.check.verdict != AnswerVerdict::kExact) {
        html += "<br>你的答案：" + MarkedAnswerHtml(a.check);
        html += "<br>正确拼写：<b>" + MarkedSpellingHtml(a.check) + "</b>";
    } else {
        html += "<br><b>" + Text(word.word).toHtmlEscaped() + "</b>";
    }
    if (!ipa.empty()) html += " [" + Text(ipa).toHtmlEscaped() + "]";
    html += "<br>" + Text(word.definition).toHtmlEscaped();
    result_->setText(html);
    // （已改） appears when the grade differs from the judged one, as after 其实我记得.
    grade_->setText("记为：" + GradeText(a.grade) + (a.grade != a.judged ? "（已改）" : "") +
                    "　按 Enter 继续");
    // Changing to 良好 is offered only when the grade is not that already.
    remembered_->setEnabled(a.grade != review::Grade::kGood);
    // Read only so the judged answer stays as it was while Enter now means go on.
    answer_->setReadOnly(true);
    // The right option turns green and a wrong choice red; a right choice shows only green, as
    // that branch comes first.
    if (a.chosen) {
        const size_t right = a.question->choices.correct;
        for (size_t i = 0; i < choices_.size(); ++i) {
            choices_[i]->setEnabled(false);
            if (i == right) {
                choices_[i]->setStyleSheet(
                    "text-align: left; padding: 4px 8px; background: #c8f0c8; color: black");
            } else if (i == *a.chosen) {
                choices_[i]->setStyleSheet(
                    "text-align: left; padding: 4px 8px; background: #f4c4c4; color: black");
            }
        }
    }
}

void PracticeDialog::ShowSummary(const practice::DrillSummary& s) {
    progress_->setText("练习完成");
    prompt_->setText("练习完成");
    phonetic_->clear();
    answer_->setVisible(false);
    for (QPushButton* b : choices_) b->setVisible(false);
    hear_again_->setVisible(false);
    remembered_->setEnabled(false);
    grade_->clear();
    QString text = QString("正确 %1 个，小错 %2 个，错误 %3 个。").arg(s.right).arg(s.slips).arg(s.wrong);
    // Words in look_again are named after the counts, joined by a Chinese comma.
    if (!s.look_again.empty()) {
        QStringList words;
        for (const auto& w : s.look_again) words << Text(w.word).toHtmlEscaped();
        text += "<br>再看看：" + words.join("，");
    }
    result_->setText(text);
}

void PracticeDialog::Say(const std::string& word) { speech_.Speak(word, speech::kSpeakFlags); }

void PracticeDialog::SubmitTyped() {
    if (drill_) drill_->Answer(answer_->text().toStdString());
}

void PracticeDialog::Choose(size_t option) {
    if (drill_) drill_->Choose(option);
}

void PracticeDialog::HearAgain() {
    if (drill_) drill_->HearAgain();
}

void PracticeDialog::Remembered() {
    if (drill_) drill_->ChangeGrade(review::Grade::kGood);
}

void PracticeDialog::GoOn() {
    if (!drill_ || drill_->phase() != practice::Drill::Phase::kAnswered) return;
    // Acts only on a shown answer; word and grade are copied first so they stay as they were
    // whatever Continue does to the drill.
    const wordbank::Word word = drill_->answer().question->word;
    const review::Grade grade = drill_->answer().grade;
    // If the record cannot be saved the message is shown and forgotten_ is not called; it is
    // called only after a save and only for 忘记.
    if (const Status status = drill_->Continue(); !status.ok()) {
        message_->setText("无法保存练习记录：" + Text(status.message()));
        return;
    }
    if (grade == review::Grade::kAgain && forgotten_) forgotten_(word);
}

bool PracticeDialog::HandleKey(QKeyEvent* event) {
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Before a drill exists only Enter matters, and it starts one.
    if (!drill_) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StartDrill();
            return true;
        }
        return false;
    }
    const auto phase = drill_->phase();
    const bool choice = practice::IsChoiceMode(drill_->mode());
    // Enter is always taken once a drill runs: it submits a typed answer, goes on from a shown
    // answer, and otherwise does nothing, e.g. while a choice is awaited.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (phase == practice::Drill::Phase::kAsking && !choice) {
            SubmitTyped();
        } else if (phase == practice::Drill::Phase::kAnswered) {
            GoOn();
        }
        return true;
    }
    // Typed modes need Ctrl+R, since R is a letter of answers; choice modes take R with or without
    // Ctrl.
    if (phase == practice::Drill::Phase::kAsking &&
        key == Qt::Key_R && (ctrl || choice)) {
        HearAgain();
        return true;
    }
    if (phase == practice::Drill::Phase::kAnswered && key == Qt::Key_Y) {
        Remembered();
        return true;
    }
    // Digit keys pick options by position: 3 chooses option index 2.
    if (phase == practice::Drill::Phase::kAsking && choice && key >= Qt::Key_1 &&
        key <= Qt::Key_4) {
        Choose(static_cast<size_t>(key - Qt::Key_1));
        return true;
    }
    return false;
}

bool PracticeDialog::eventFilter(QObject* watched, QEvent* event) {
    // The answer box sees its keys before the dialog; this gives HandleKey the first go and lets
    // whatever it does not take reach the box, so typing still works.
    if (watched == answer_ && event->type() == QEvent::KeyPress &&
        HandleKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PracticeDialog::keyPressEvent(QKeyEvent* event) {
    // Keys the dialog itself gets, as buttons never hold focus; unhandled ones go to QDialog,
    // which for example closes the dialog on Escape.
    if (!HandleKey(event)) QDialog::keyPressEvent(event);
}

}  // namespace lintora::app
