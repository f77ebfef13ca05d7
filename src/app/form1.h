#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/app_paths.h"
#include "app/bank_session.h"
#include "help/tips_dialog.h"
#include "player/speech_engine.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace lintora::app {

class ClickLabel;

// The main window: bank tree, display panel, range and speed controls, slider, recording
// buttons, help link, menus and toolbar.  It owns the shared study state and is the widget
// front end (StudyView) that the rules drive; the rules themselves live in BankSession and the
// player.  The window's handlers are split over form1_*.cpp by the part of the window they serve.
class Form1 : public QMainWindow, public wordbank::StudyView {
    Q_OBJECT

  public:
    Form1(AppPaths paths, player::SpeechEngine& speech, QWidget* parent = nullptr);
    ~Form1() override;

    // The window's load: centre on the screen, check the word folder (creating it after a
    // message when missing) and fill the bank tree.
    void Load();

    // Opens the tips dialog modeless, or brings it forward when it is open already.
    void OpenTipsDialog();
    help::Form3* tips_dialog() const { return form3_; }

    // Handlers, public so that tests can drive them as the user would.
    void T1_NodeClick(QTreeWidgetItem* node);
    void ApplyRange();    // click on Check1
    void ShowTips();      // "操作指南"
    void ExitProgram();   // "退出"
    void Label3_Click();  // the help link

    // StudyView.
    void SetCaption(wordbank::Control control, const std::string& text) override;
    std::string Caption(wordbank::Control control) const override;
    void SetEnabled(wordbank::Control control, bool enabled) override;
    bool IsEnabled(wordbank::Control control) const override;
    void SetVisible(wordbank::Control control, bool visible) override;
    void SetChecked(wordbank::Control control, bool checked) override;
    bool IsChecked(wordbank::Control control) const override;
    void SetSliderMinimum(int32_t value) override;
    void SetSliderMaximum(int32_t value) override;
    void SetSliderValue(int32_t value) override;
    void ShowMessage(const std::string& text) override;

    wordbank::StudyState& state() { return state_; }
    const AppPaths& paths() const { return paths_; }

    // Controls, for tests and for the screenshot.
    QTreeWidget* T1() const { return t1_; }
    QLabel* Label(int number) const;  // 1, 3 to 9 by design name
    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2() const { return text2_; }
    QCheckBox* Check1() const { return check1_; }
    QCheckBox* Check2() const { return check2_; }
    QSlider* S1() const { return s1_; }
    QComboBox* Combo1() const { return combo1_; }
    QPushButton* Command(int number) const;                           // 1 to 3
    QAction* ToolButton(int index) const { return tool_.at(index); }  // 1, 2, 4, 5, 8
    QAction* MenuCards() const { return menu_cards_; }
    QAction* MenuWordList() const { return menu_word_list_; }
    QWidget* Line1() const { return line1_; }
    QTimer& Timer(int number);  // 1 to 4

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The widget or action behind a control, for enabling and showing it.
    struct Handle {
        QWidget* widget = nullptr;
        QAction* action = nullptr;
    };
    Handle HandleOf(wordbank::Control control) const;

    // form1_layout.cpp
    void BuildLayout();
    void BuildDisplayPanel(QWidget* container);
    void BuildRangeRow(QWidget* container);
    void BuildRecordingRow(QWidget* container);
    void BuildHiddenControls(QWidget* container);
    // form1_menus.cpp
    void BuildMenus();
    void BuildToolbar(QWidget* frame);
    // form1_tree.cpp
    void BuildBankTree();
    std::optional<BankRef> SelectedBank() const;
    // form1_range.cpp
    void WireRangeControls();
    // form1_display.cpp
    void PlaceClosingBracket();
    void ApplyDisplayFonts();
    // form1_exit.cpp
    void RunCleanupOnce();
    void CentreOnScreen();

    AppPaths paths_;
    player::SpeechEngine& speech_;
    wordbank::StudyState state_;
    std::unique_ptr<BankSession> session_;
    std::string phonetic_codes_;  // Label6 as stored; the label shows it as IPA
    bool cleaned_up_ = false;

    QFrame* frame1_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    std::array<QAction*, 9> tool_{};  // by toolbar index; 3, 6 and 7 stay empty
    QTreeWidget* t1_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* picture1_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* label8_ = nullptr;
    QLabel* label9_ = nullptr;
    QWidget* line1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QSlider* s1_ = nullptr;
    QLabel* label4_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    ClickLabel* label3_ = nullptr;
    QAction* menu_cards_ = nullptr;
    QAction* menu_word_list_ = nullptr;
    QTimer timer1_;
    QTimer timer2_;
    QTimer timer3_;
    QTimer timer4_;
    QPointer<help::Form3> form3_;
};

}  // namespace lintora::app
