#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

#include "speech/speech_engine.h"
#include "review/review_session.h"

class QLabel;
class QPushButton;

namespace lintora::app {

// "今日复习": asks today's words one at a time.  The word is shown and spoken; Space (or the
// button) reveals its phonetic and definition; 1 to 4 (or the buttons) grade it and move on.
// The last grade shows a summary.  All the rules live in review::ReviewSession.
class ReviewDialog : public QDialog {
    Q_OBJECT

  public:
    // Runs after a word graded "忘记" was marked new in the bank the review was opened on.
    using Forgotten =
        std::function<void(const review::BankReview& bank, const wordbank::Word& word)>;
    ReviewDialog(std::unique_ptr<review::ReviewSession> session, speech::SpeechEngine& speech,
                 Forgotten forgotten, QWidget* parent = nullptr);
    ~ReviewDialog() override;

    void Reveal();
    void GradeCurrent(review::Grade grade);

    // A wait as a learner thinks of it, not its exact days: "3天", "2个月", "1.5年".
    static QString IntervalText(int32_t days);

    // For tests.
    const review::ReviewSession& session() const { return *session_; }
    QLabel* WordLabel() const { return word_; }
    QLabel* PhoneticLabel() const { return phonetic_; }
    QLabel* DefinitionLabel() const { return definition_; }
    QLabel* ProgressLabel() const { return progress_; }
    QLabel* MessageLabel() const { return message_; }
    QPushButton* RevealButton() const { return reveal_; }
    QPushButton* GradeButton(review::Grade grade) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowCurrent(bool speak);
    void ShowSummary();

    std::unique_ptr<review::ReviewSession> session_;
    speech::SpeechEngine& speech_;
    Forgotten forgotten_;
    QLabel* progress_ = nullptr;
    QLabel* word_ = nullptr;
    QLabel* phonetic_ = nullptr;
    QLabel* definition_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* reveal_ = nullptr;
    std::array<QPushButton*, 4> grades_{};
};

}  // namespace lintora::app
