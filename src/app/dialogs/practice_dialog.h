#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "practice/drill.h"
#include "speech/speech_engine.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace lintora::app {

// "练习": the drills 听写, 拼写, 选择 and 反向选择 over today's review words or the current
// range.  The first page picks the drill and the words; Enter starts.  Typed drills take the
// word in the box and Enter; choice drills take 1-4.  After an answer the verdict, the word with
// the letters that differ marked, and the grade are shown and the word is said again; Y
// ("其实我记得") makes the grade 良好, Enter goes on.  Ctrl+R (R in the choice drills) says the
// word again.  All the rules live in practice::Drill.
class PracticeDialog : public QDialog, private practice::DrillFrontEnd {
    Q_OBJECT

  public:
    struct Words {
        std::vector<wordbank::Word> today;  // due first, then new, as 今日复习 picks them
        std::vector<wordbank::Word> range;  // the current range
        std::vector<wordbank::Word> bank;   // every word of the bank: the choices' options
        uint64_t seed = 0;
    };
    // The store each drill grades into, logged with the drill's mode.
    using RecorderFactory = std::function<practice::GradeRecorder(practice::DrillMode)>;

    // `forgotten` runs after a word graded 忘记 was marked new in the bank.
    PracticeDialog(Words words, RecorderFactory recorder, speech::SpeechEngine& speech,
                   std::function<void(const wordbank::Word&)> forgotten,
                   QWidget* parent = nullptr);
    ~PracticeDialog() override;

    void StartDrill();
    void SubmitTyped();
    void Choose(size_t option);
    void GoOn();
    void Remembered();
    void HearAgain();

    // For tests.
    const practice::Drill* drill() const { return drill_.get(); }
    QComboBox* ModeBox() const { return mode_; }
    QComboBox* WordsBox() const { return source_; }
    QLineEdit* AnswerBox() const { return answer_; }
    QLabel* PromptLabel() const { return prompt_; }
    QLabel* ProgressLabel() const { return progress_; }
    QLabel* ResultLabel() const { return result_; }
    QLabel* GradeLabel() const { return grade_; }
    QLabel* MessageLabel() const { return message_; }
    QPushButton* ChoiceButton(size_t i) const { return choices_[i]; }
    QPushButton* RememberedButton() const { return remembered_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowQuestion(const practice::DrillQuestion& question, int32_t number,
                      int32_t total) override;
    void ShowAnswer(const practice::DrillAnswer& answer) override;
    void ShowSummary(const practice::DrillSummary& summary) override;
    void Say(const std::string& word) override;
    // Handles the drill's keys; false for keys it leaves alone.
    bool HandleKey(QKeyEvent* event);

    Words words_;
    RecorderFactory recorder_;
    speech::SpeechEngine& speech_;
    std::function<void(const wordbank::Word&)> forgotten_;
    std::unique_ptr<practice::Drill> drill_;

    QStackedWidget* pages_ = nullptr;
    QComboBox* mode_ = nullptr;
    QComboBox* source_ = nullptr;
    QCheckBox* show_ipa_ = nullptr;
    QPushButton* start_ = nullptr;
    QLabel* progress_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLabel* phonetic_ = nullptr;
    QLineEdit* answer_ = nullptr;
    std::array<QPushButton*, 4> choices_{};
    QPushButton* hear_again_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* grade_ = nullptr;
    QPushButton* remembered_ = nullptr;
    QLabel* message_ = nullptr;
};

// The answer and the word as rich text, the letters that differ in red: what the learner
// typed (a missing letter shows as "_") and the word as it is spelled.
QString MarkedAnswerHtml(const practice::AnswerCheck& check);
QString MarkedSpellingHtml(const practice::AnswerCheck& check);

}  // namespace lintora::app
