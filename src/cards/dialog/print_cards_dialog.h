#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "cards/card_pdf.h"
#include "common/status.h"
#include "wordbank/study_state.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lintora::cards {

// The dialog "打印单词卡片": paper, cards per sheet, backs, and the folder and name of the PDF.
// "确  定" prints the whole current selection into that file.  Modeless; it deletes itself
// when it closes.
class PrintCardsDialog : public QDialog {
  public:
    struct Context {
        wordbank::StudyState* state = nullptr;
        // The folder chooser, opening at `start` (the folder in the box); returns an empty text
        // when the user cancels.
        std::function<std::string(QWidget* owner, const std::string& start)> choose_folder;
        // Asks whether an existing file may be replaced.
        std::function<bool(QWidget* owner, const std::string& path)> confirm_replace;
        // Shows a message to the learner.
        std::function<void(QWidget* owner, const std::string& text)> tell;
    };

    PrintCardsDialog(QWidget* parent, Context context);

    // The options and the file the controls describe now.
    PrintOptions Options() const;
    std::string PdfPath() const;
    // The outcome of the last "确  定".
    const Status& last_result() const { return last_result_; }

    void Browse();   // "浏览"
    void Confirm();  // "确  定"

    QRadioButton* paper_a4 = nullptr;
    QRadioButton* paper_letter = nullptr;
    QRadioButton* eight_per_page = nullptr;
    QRadioButton* ten_per_page = nullptr;
    QCheckBox* backs = nullptr;
    QLineEdit* folder = nullptr;
    QLineEdit* file_name = nullptr;
    QPushButton* browse = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

  private:
    Context context_;
    Status last_result_;
};

// The folder the dialog starts with: the user's documents folder.
std::string DefaultPdfFolder();

// The menu command "打印单词卡片…": applies a pending range and shows the dialog (or brings the
// open one forward).  Returns the dialog, or nullptr when the selection is empty.
PrintCardsDialog* PrintWordCards(QWidget* parent, wordbank::StudyState& state,
                                 const std::function<void()>& apply_range,
                                 PrintCardsDialog::Context hooks = {});

}  // namespace lintora::cards
