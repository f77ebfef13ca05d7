/*
 * Shows a review session one word at a time and turns keys and button clicks into the session's
 * Reveal and Grade calls. ShowCurrent refills the labels from the session's current word, disables
 * the grade buttons and speaks the word. Reveal fills in the phonetic and definition and enables
 * the grades. A successful grade moves on through ShowCurrent, which switches to ShowSummary once
 * the session is finished. The session holds all the state; the widgets only mirror it.
 */
#include "app/dialogs/review_dialog.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include "app/startup/fonts.h"
#include "wordbank/phonetic.h"

namespace lintora::app {
namespace {

// Indexed by grade minus one: button i stands for review::Grade i+1, as the constructor and
// GradeButton assume.
constexpr std::array<const char*, 4> kGradeNames = {"忘记", "困难", "良好", "简单"};

QString Text(const std::string& s) { return QString::fromStdString(s); }

// For example, index 2 with 5 days gives "良好 (3)" and a second line "5天"; with no days there is
// only the first line.
QString GradeCaption(size_t index, std::optional<int32_t> days) {
    QString caption = QString("%1 (%2)").arg(kGradeNames[index]).arg(index + 1);
    if (days) caption += "\n" + ReviewDialog::IntervalText(*days);
    return caption;
}

}  // namespace

ReviewDialog::ReviewDialog(std::unique_ptr<review::ReviewSession> session,
                           speech::SpeechEngine& speech,
                           Forgotten forgotten, QWidget* parent)
    : QDialog(parent), session_(std::move(session)), speech_(speech),
      forgotten_(std::move(forgotten)) {
    setWindowTitle("今日复习");
    auto* layout = new QVBoxLayout(this);
    progress_ = new QLabel(this);
    word_ = new QLabel(this);
    phonetic_ = new QLabel(this);
    definition_ = new QLabel(this);
    message_ = new QLabel(this);
    QFont word_font(ChineseFontFamily());
    word_font.setPixelSize(29);
    word_font.setBold(true);
    word_->setFont(word_font);
    QFont phonetic_font(PhoneticFontFamily());
    phonetic_font.setPixelSize(19);
    phonetic_->setFont(phonetic_font);
    definition_->setWordWrap(true);
    message_->setWordWrap(true);
    for (QLabel* label : {word_, phonetic_, definition_}) label->setAlignment(Qt::AlignCenter);
    definition_->setMinimumHeight(60);
    layout->addWidget(progress_);
    layout->addWidget(word_);
    layout->addWidget(phonetic_);
    layout->addWidget(definition_);
    reveal_ = new QPushButton("显示答案 (空格)", this);
    layout->addWidget(reveal_);
    auto* row = new QHBoxLayout;
    for (size_t i = 0; i < grades_.size(); ++i) {
        grades_[i] = new QPushButton(GradeCaption(i, std::nullopt), this);
        const auto grade = static_cast<review::Grade>(i + 1);
        connect(grades_[i], &QPushButton::clicked, this, [this, grade] { GradeCurrent(grade); });
        row->addWidget(grades_[i]);
    }
    layout->addLayout(row);
    layout->addWidget(message_);
    connect(reveal_, &QPushButton::clicked, this, &ReviewDialog::Reveal);
    // Keys go to the dialog, not to a button that happens to have the focus.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    resize(420, 280);
    // Speaks the first word at once; an empty session goes straight to the summary.
    ShowCurrent(true);
}

ReviewDialog::~ReviewDialog() = default;

QString ReviewDialog::IntervalText(int32_t days) {
    if (days < 30) return QString("%1天").arg(days);
    // Months round to the nearest whole at 30.4 days each: 75 days gives 2.47, shown as "2个月".
    if (days < 365) return QString("%1个月").arg(std::lround(days / 30.4));
    // Years keep one decimal: 548 days gives 1.5. The 'g' format drops a trailing .0, so 730 days
    // shows "2年". From 10 years on, 4 significant digits keep the decimal, as in "12.3年".
    const double years = std::round(days / 365.0 * 10) / 10;
    return QString("%1年").arg(years, 0, 'g', years < 10 ? 2 : 4);
}

QPushButton* ReviewDialog::GradeButton(review::Grade grade) const {
    // Expects a grade from 1 to 4, the buttons' order.
    return grades_[static_cast<size_t>(grade) - 1];
}

void ReviewDialog::ShowCurrent(bool speak) {
    if (session_->finished()) {
        ShowSummary();
        return;
    }
    const auto& word = session_->current().word;
    progress_->setText(QString("剩余 %1 个，已复习 %2 个")
                           .arg(session_->left())
                           .arg(session_->summary().reviewed));
    word_->setText(Text(word.word));
    phonetic_->clear();
    definition_->clear();
    reveal_->setEnabled(true);
    // Each button tells how long its grade lets the word rest.
    std::array<int32_t, 4> days{};
    // When the session cannot plan intervals, the captions fall back to the name and key only.
    const bool planned = session_->Intervals(&days).ok();
    for (size_t i = 0; i < grades_.size(); ++i) {
        grades_[i]->setText(GradeCaption(i, planned ? std::optional(days[i]) : std::nullopt));
        // Grades stay off until Reveal, so a word cannot be graded before its answer is seen.
        grades_[i]->setEnabled(false);
    }
    if (speak) speech_.Speak(word.word, speech::kSpeakFlags);
}

void ReviewDialog::Reveal() {
    // Pressing Space again after the reveal does nothing.
    if (session_->finished() || session_->revealed()) return;
    session_->Reveal();
    const auto& word = session_->current().word;
    const std::string ipa = wordbank::PhoneticToIpa(word.phonetic);
    phonetic_->setText(ipa.empty() ? QString() : "[" + Text(ipa) + "]");
    definition_->setText(Text(word.definition));
    reveal_->setEnabled(false);
    for (QPushButton* b : grades_) b->setEnabled(true);
}

void ReviewDialog::GradeCurrent(review::Grade grade) {
    if (session_->finished() || !session_->revealed()) return;
    // Copied before grading, because Grade moves the session on and current() then names the next
    // word.
    const wordbank::Word word = session_->current().word;
    const Status status = session_->Grade(grade);
    // Nothing was stored: the word stays, and the learner learns why.
    if (!status.ok()) {
        message_->setText("无法保存复习记录（" + Text(status.message()) + "）");
        return;
    }
    message_->clear();
    // The callback gets the graded word copied above, not the session's new current word.
    if (grade == review::Grade::kAgain && forgotten_) forgotten_(session_->bank(), word);
    ShowCurrent(true);
}

void ReviewDialog::ShowSummary() {
    const auto summary = session_->summary();
    progress_->setText("复习完成");
    word_->setText(summary.reviewed == 0 ? "今天没有要复习的单词" : "今日复习完成");
    phonetic_->clear();
    QString text = QString("共复习 %1 个单词，忘记 %2 个。").arg(summary.reviewed).arg(summary.again);
    if (summary.next_day) {
        // next_day counts days since 1970-01-01 and is turned into a calendar date; for example, 1
        // gives 1970-01-02.
        text += "\n下次复习：" + QDate(1970, 1, 1).addDays(*summary.next_day).toString("yyyy-MM-dd");
    }
    definition_->setText(text);
    reveal_->setEnabled(false);
    for (size_t i = 0; i < grades_.size(); ++i) {
        grades_[i]->setText(GradeCaption(i, std::nullopt));  // no word left to plan for
        grades_[i]->setEnabled(false);
    }
}

void ReviewDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space: Reveal(); return;
        case Qt::Key_1: GradeCurrent(review::Grade::kAgain); return;
        case Qt::Key_2: GradeCurrent(review::Grade::kHard); return;
        case Qt::Key_3: GradeCurrent(review::Grade::kGood); return;
        case Qt::Key_4: GradeCurrent(review::Grade::kEasy); return;
        // Other keys keep the dialog's default handling, such as Escape closing it.
        default: QDialog::keyPressEvent(event);
    }
}

}  // namespace lintora::app
