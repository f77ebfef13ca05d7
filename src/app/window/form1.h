#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/rules/app_paths.h"
#include "app/rules/bank_session.h"
#include "app/startup/speech_settings.h"
#include "help/tips_dialog.h"
#include "speech/speech_engine.h"
#include "speech/speech_synthesizer.h"
#include "player/study_timers.h"
#include "recording/save_recording.h"
#include "sound/sound_recorder.h"
#include "review/bank_review.h"
#include "review/review_store.h"
#include "wordbank/study_state.h"
#include "wordbank/study_view.h"
#include "wordbank/word_list_rules.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace lintora::cards {
class Form2;
}
namespace lintora::player {
class StudyClock;
class StudyPlayer;
}  // namespace lintora::player
namespace lintora::recording {
class RecordingPass;
}

namespace lintora::app {

class ClickLabel;
class ReviewDialog;
class PracticeDialog;

// The main window: bank tree, display panel, range and speed controls, slider, recording
// buttons, help link, menus and toolbar.  It owns the shared study state and is the widget
// front end (StudyView) that the rules drive; the rules themselves live in BankSession, the
// player, the recording pass and the exports.  It also provides the timers the player switches
// (StudyTimers) and the dialogs saving asks through (SavePrompt).  The window's handlers are
// split over form1_*.cpp by the part of the window they serve.
class Form1 : public QMainWindow,
              public wordbank::StudyView,
              public player::StudyTimers,
              public recording::SavePrompt {
    Q_OBJECT

  public:
    // `synthesizer` gives the recordings their speech; without one they are silent.
    Form1(AppPaths paths, speech::SpeechEngine& speech,
          speech::SpeechSynthesizer* synthesizer = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    // The window's load: centre on the screen, check the word folder (creating it after a
    // message when missing), fill the bank tree and take up what the last run left.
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
    void ShowHelp();      // the help window: the link, the toolbar's "帮助", F1
    // Whether spoken words reach a sound server; the help line says so while they do not.
    void SetSoundReachable(bool reachable);

    // form1_player.cpp
    void Toolbar1_ButtonClick(int index);  // 1 play, 2 stop, 4 back, 5 forward, 8 help
    void Combo1_Click(const std::string& item);
    void Combo1_Change();
    void Timer1_Timer();
    void Timer2_Timer();
    // form1_recording.cpp
    void Command2_Click();  // "● 录制 MP3"
    void Timer3_Timer();
    void Command1_Click();  // "停止录制"
    void Command3_Click();  // "保  存"
    void QuickMp3();        // "快速生成 MP3"
    // form1_voices.cpp: the "语音(V)" menu
    void ChooseVoice(const std::string& name);
    void ChooseSpeechRate(speech::SpeechRate rate);
    void SetSpeakDefinitions(bool speak);  // "朗读释义"
    const SpeechSettings& speech_settings() const { return speech_settings_; }
    QMenu* VoiceMenu();  // with the installed voices listed
    // form1_review.cpp
    void OpenReview();  // "今日复习"
    void ReviewMp3();   // "今日复习 MP3"
    ReviewDialog* review_dialog() const;
    // The moment reviews are graded at; tests set their own.
    void SetReviewClockForTesting(std::function<int64_t()> clock) { review_clock_ = std::move(clock); }
    // form1_practice.cpp
    void OpenPractice();    // "练习"
    void DictationFiles();  // "听写 MP3 与答题纸…"
    PracticeDialog* practice_dialog() const;
    // The seed of the choice questions; tests fix it.
    void SetPracticeSeedForTesting(uint64_t seed) { practice_seed_ = seed; }

    // form1_exports.cpp
    void MakeWordCards();  // "制作单词卡片"
    void SaveWordList();   // "生成单词文本"
    void ExportKvtml();    // "导出为 KVTML…": the whole open bank
    // form1_import.cpp
    void ImportWordList();  // "导入词表…"
    // form1_anki.cpp
    void ExportAnkiDeck();  // "导出为 Anki 卡组…": the whole open bank

    // The dialogs the window asks through, answered by tests instead of a learner.  An empty
    // function leaves the real dialog in place.
    struct DialogHooks {
        // A save dialog with this filter, starting in `folder`; nothing when cancelled.
        std::function<std::optional<std::string>(const std::string& filter,
                                                 const std::string& folder)>
            save_path;
        // The filter the learner leaves selected in that dialog; the first one when empty.
        std::function<std::string(const std::string& filters)> save_filter;
        std::function<bool(const std::string& question)> yes_no;
        // An open-file dialog with this filter; nothing when cancelled.
        std::function<std::optional<std::string>(const std::string& filter)> open_path;
        // A line of text asked for, offered as `suggested`; nothing when cancelled.
        std::function<std::optional<std::string>(const std::string& question,
                                                 const std::string& suggested)>
            ask_text;
        // One of `items` chosen, offered with the first selected; nothing when cancelled.
        std::function<std::optional<std::string>(const std::string& question,
                                                 const std::vector<std::string>& items)>
            choose_item;
        // The card dialog's "浏览", opening at `start`.
        std::function<std::string(QWidget* owner, const std::string& start)> choose_folder;
    };
    void SetDialogHooksForTesting(DialogHooks hooks) { dialog_hooks_ = std::move(hooks); }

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
    void ShowNotice(const std::string& text) override;
    // Start-up loads the window before showing it: messages of the load then wait until the
    // window is up, so that they come above it rather than behind it.
    void HoldMessagesUntilShown();

    // StudyTimers: Timer1 (playback step) and Timer2 (clock refresh).
    void SetTimerEnabled(player::StudyTimers::Timer timer, bool enabled) override;
    void SetStepInterval(int32_t milliseconds) override;
    void HoldNextStepUntil(std::chrono::steady_clock::time_point at) override;

    // SavePrompt.
    std::optional<recording::SaveTarget> AskSavePath(const std::string& folder) override;
    bool AskYesNo(const std::string& question) override;
    void SetBusy(bool busy) override;
    void Saved(const std::string& mp3_path) override;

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
    QAction* MenuQuickMp3() const { return menu_quick_mp3_; }
    QAction* MenuKvtml() const { return menu_kvtml_; }
    QAction* MenuAnki() const { return menu_anki_; }
    QAction* MenuReview() const { return menu_review_; }
    QAction* MenuReviewMp3() const { return menu_review_mp3_; }
    QAction* MenuPractice() const { return menu_practice_; }
    QAction* MenuDictation() const { return menu_dictation_; }
    cards::Form2* form2() const;  // the open card dialog, if any
    const sound::SoundRecorder& recorder() const { return recorder_; }
    recording::RecordingPass& pass() { return *pass_; }
    recording::RecordingSaver& saver() { return *saver_; }
    QWidget* Line1() const { return line1_; }
    QTimer& Timer(int number);  // 1 to 4

    // Says the word on display again (the key R, a click on the word).
    void SayWordAgain();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // form1_voices.cpp
    void BuildVoiceMenu();
    void FillVoiceMenu();
    void ApplySpeechSettings();
    // form1_tree.cpp
    void BuildBankTree();
    std::optional<BankRef> SelectedBank() const;
    // The bank node FOLDER/BANK by the names' bytes; null when the tree has none.
    QTreeWidgetItem* FindBankNode(const std::string& folder, const std::string& bank) const;
    // Clicks that node as the learner would, its folder opened.
    void OpenBankNode(const std::string& folder, const std::string& bank);
    // form1_remember.cpp
    void RememberState() const;
    void RestoreState();
    // form1_import.cpp
    void RefreshBankTree();
    std::optional<std::string> AskOpenFile(const std::string& filter);
    std::optional<std::string> AskText(const std::string& question, const std::string& suggested);
    // form1_anki.cpp: the words of a package's deck, asking which deck when it has several.
    bool ReadAnkiDeck(const std::string& package, wordbank::WordList* list);
    std::optional<std::string> AskChoice(const std::string& question,
                                         const std::vector<std::string>& items);
    // form1_range.cpp
    void WireRangeControls();
    // form1_display.cpp
    void PlaceClosingBracket();
    void ApplyDisplayFonts();
    void ShowDefinition();  // definition_text_ fitted into Label7
    // form1_exit.cpp
    void RunCleanupOnce();
    void CentreOnScreen();
    // form1_player.cpp
    void BuildPlayer();
    void SetRecordingTimer(bool running);
    void RefreshStepTimer(QTimer& timer, bool enabled);
    // A running step timer fires next in `ms` (when that is later); its tick takes back the
    // interval.
    static void HoldStepTimer(QTimer& timer, int64_t ms);
    // form1_keys.cpp
    void BuildKeys();
    // A key pressed in `focus`, a control of this window; true when it was the player's.
    bool HandleKey(QWidget* focus, const QKeyEvent& event);
    bool StopByKey();
    // The player's keys work from the display; it takes the focus when a bank opens.
    void TakeKeysToDisplay();
    void S1_Moved(int value);
    // form1_recording.cpp
    void BuildRecording();
    void StopRecorderForBankSwitch();
    // A recording running, or one made in this session whose scratch WAV no save has taken.
    bool HasUnsavedRecording() const;
    // True when nothing would be lost, or the learner agrees to throw the recording away.
    bool ConfirmDiscardRecording();
    // `filter` may list several filters separated by ";;"; `chosen_filter` gets the one selected.
    std::optional<std::string> AskSaveFile(const std::string& filter, const std::string& folder,
                                           std::string* chosen_filter = nullptr);
    std::string BankName() const;
    // Every word of the selection, in its order.
    std::vector<wordbank::Word> SelectionWords();
    // A word graded 忘记 in `bank`: the new-word box shows it when the window shows that word.
    void ShowForgottenMark(const review::BankReview& bank, const wordbank::Word& word);

    AppPaths paths_;
    speech::SpeechEngine& speech_;
    speech::SpeechSynthesizer* synthesizer_;
    wordbank::StudyState state_;
    std::unique_ptr<BankSession> session_;
    std::unique_ptr<player::StudyClock> clock_;
    std::unique_ptr<player::StudyPlayer> player_;
    sound::SoundRecorder recorder_;
    std::unique_ptr<recording::RecordingPass> pass_;
    std::unique_ptr<recording::RecordingSaver> saver_;
    SpeechSettings speech_settings_;
    DialogHooks dialog_hooks_;
    // Timer1 and Timer3 as the player and the recording pass see them: enabled, although an
    // interval of 0 keeps the QTimer itself stopped (a zero QTimer would fire continuously).
    bool timer1_enabled_ = false;
    bool timer3_enabled_ = false;
    int32_t step_interval_ms_ = 0;
    std::string phonetic_codes_;  // Label6 as stored; the label shows it as IPA
    std::string definition_text_;  // Label7 whole; the label may show it smaller or cut
    // The node last clicked: the range is applied to its bank.  Moving through the tree with
    // the keys opens nothing, so the tree's current item may be a bank that is not open.
    QTreeWidgetItem* clicked_node_ = nullptr;
    std::optional<BankRef> open_bank_;  // the bank last opened from the tree
    bool HoldUntilShown(std::function<void()> show);
    bool holding_messages_ = false;
    std::vector<std::function<void()>> held_messages_;
    bool cleaned_up_ = false;
    bool take_made_ = false;  // a recording was started in this session

    QFrame* frame1_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    std::array<QAction*, 9> tool_{};  // by toolbar index; 3, 6 and 7 stay empty
    QTreeWidget* t1_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* picture1_ = nullptr;
    QFrame* focus_rim_ = nullptr;  // shown while the display has the keys
    ClickLabel* label5_ = nullptr;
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
    QAction* menu_quick_mp3_ = nullptr;
    QMenu* voice_menu_ = nullptr;
    QActionGroup* voice_group_ = nullptr;  // the voice items, once the menu has been opened
    QAction* voices_end_ = nullptr;        // the separator after them
    QAction* speak_definitions_action_ = nullptr;
    QAction* menu_kvtml_ = nullptr;
    QAction* menu_anki_ = nullptr;
    QAction* menu_review_ = nullptr;
    QAction* menu_review_mp3_ = nullptr;
    QAction* menu_practice_ = nullptr;
    QAction* menu_dictation_ = nullptr;
    QTimer timer1_;
    QTimer timer2_;
    QTimer timer3_;
    QTimer timer4_;
    QPointer<help::Form3> form3_;
    QPointer<cards::Form2> form2_;
    // form1_review.cpp: the store opens on the first review; the dialog borrows it.
    Status TodaysReviewWords(review::BankReview* bank, std::vector<review::DueWord>* due);
    // Today's words for a dialog that asks them: refused (with a message starting `cannot`)
    // during a recording or without them; the study loop is stopped.
    bool StartTodaysWords(const std::string& cannot, review::BankReview* bank,
                          std::vector<review::DueWord>* due);
    std::unique_ptr<review::ReviewStore> review_store_;
    std::function<int64_t()> review_clock_;
    QPointer<ReviewDialog> review_dialog_;
    QPointer<PracticeDialog> practice_dialog_;
    std::optional<uint64_t> practice_seed_;
};

}  // namespace lintora::app
