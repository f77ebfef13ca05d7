#pragma once

#include <cstdint>
#include <string>

namespace lintora::wordbank {

// The controls of the main window that the study rules (bank switching, range, player,
// recording, exports) read and change.  The names are the window design's names.
enum class Control {
    Label4,    // clock
    Label5,    // word
    Label6,    // phonetic (stored codes; the view shows them converted)
    Label7,    // definition
    Label8,    // opening bracket
    Label9,    // closing bracket (placed 30 twips after Label6 by the view)
    Line1,     // rule under the word
    Text1,     // range start
    Text2,     // range end
    Text3,     // hidden: the last chosen output path
    Combo1,    // speed
    Check1,    // only new words
    Check2,    // new-word mark of the word on display
    Command1,  // "停止录制"
    Command2,  // "● 录制 MP3"
    Command3,  // "保  存"
    S1,        // position slider
    Tool1,     // "播放"
    Tool2,     // "停止"
    Tool4,     // "后退"
    Tool5,     // "前进"
    Tool8,     // "帮助"
    MenuCards,     // "制作单词卡片"
    MenuWordList,  // "生成单词文本"
    MenuQuickMp3,  // "快速生成 MP3"
};

// The abstract front end the rules drive.  The main window implements it with widgets; tests
// implement it with plain values.  Setting the caption of Text1 or Text2 runs that box's change
// rule, as typing does (the window wires its text-changed signal; fakes call the rule).
class StudyView {
public:
    virtual ~StudyView() = default;

    virtual void SetCaption(Control control, const std::string& text) = 0;
    virtual std::string Caption(Control control) const = 0;

    virtual void SetEnabled(Control control, bool enabled) = 0;
    virtual bool IsEnabled(Control control) const = 0;

    virtual void SetVisible(Control control, bool visible) = 0;

    // Check boxes: 0 unticked, 1 ticked.  Setting the state of Check2 runs its click rule.
    virtual void SetChecked(Control control, bool checked) = 0;
    virtual bool IsChecked(Control control) const = 0;

    // Slider S1, set in the order the caller gives.
    virtual void SetSliderMinimum(int32_t value) = 0;
    virtual void SetSliderMaximum(int32_t value) = 0;
    virtual void SetSliderValue(int32_t value) = 0;

    // Message box: title "提示", one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The same box without waiting for the OK: the handler that reports goes on at once.
    virtual void ShowNotice(const std::string& text) { ShowMessage(text); }
};

}  // namespace lintora::wordbank
