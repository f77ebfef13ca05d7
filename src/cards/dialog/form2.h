#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

#include "cards/card_export.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCloseEvent;
class QFrame;

namespace lintora::cards {

// The word-card dialog "制作单词卡片": a folder, a card size, confirm or cancel.  Modeless; it
// deletes itself when it closes.  Control names are the window design's.
class Form2 : public QDialog {
  public:
    struct Context {
        wordbank::StudyState* state = nullptr;
        wordbank::StudyView* view = nullptr;  // Text3 holds the small-card folder
        int32_t record_limit = 0;             // cards per pass, fixed when the command ran
        // The folder chooser, opening at `start` (the folder in the box); returns an empty text
        // when the user cancels.  Qt's folder dialog unless replaced (tests have no one to click).
        std::function<std::string(QWidget* owner, const std::string& start)> choose_folder;
        // Asks a yes-or-no question (replacing cards already in the folder); a message box
        // unless replaced (tests answer it themselves).
        std::function<bool(QWidget* owner, const QString& question)> ask;
        // Runs after every card; lets pending window events run unless replaced.
        std::function<void()> after_each_card;
    };

    Form2(QWidget* parent, Context context);

    void set_record_limit(int32_t limit) { context_.record_limit = limit; }
    // Told after each pass what it did and into which folder (the window confirms it).
    void set_pass_done(std::function<void(const CardPassResult&, const std::string& folder)> done) {
        pass_done_ = std::move(done);
    }
    // The outcome of the last pass that "确  定" started.
    const CardPassResult& last_pass() const { return last_pass_; }
    // True while a pass started by "确  定" runs (the dialog is hidden meanwhile).
    bool running() const { return running_; }

    // The event handlers, callable as the clicks are.
    void Text1_Change();
    void Command2_Click();  // "浏览"
    void Command1_Click();  // "确  定"
    void Command3_Click();  // "取  消"

    QFrame* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;
    QRadioButton* Option2 = nullptr;  // "较小尺寸", selected at start
    QRadioButton* Option1 = nullptr;  // "较大尺寸"
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Form_Load();

    Context context_;
    CardPassResult last_pass_;
    std::function<void(const CardPassResult&, const std::string& folder)> pass_done_;
    bool running_ = false;
};

// The folder the dialog starts with: the user's pictures folder.  `with_separator` gives the
// folder text's form (ending in a separator), otherwise the path box's form.
std::string DefaultCardFolder(bool with_separator);

// The menu command "制作单词卡片": applies a pending range, fixes the number of cards, sets the
// range-end box and shows the dialog (or brings the open one forward; one that is running a
// pass stays hidden until the pass ends and unloads it).  Returns the dialog, or nullptr when
// the selection is empty and nothing opened.
Form2* MakeWordCards(QWidget* parent, wordbank::StudyState& state, wordbank::StudyView& view,
                     const std::function<void()>& apply_range,
                     std::function<std::string(QWidget*, const std::string&)> choose_folder = {},
                     std::function<bool(QWidget*, const QString&)> ask = {});

// What the learner is told after a pass that wrote fewer cards than it was to make: how many
// were written and why the rest were not.  Empty when every card was written.
std::string CardPassReport(const CardPassResult& pass, int32_t chosen);

}  // namespace lintora::cards
