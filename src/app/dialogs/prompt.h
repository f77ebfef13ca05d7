#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace lintora::app {

// The title of every message box and question of the program.
inline constexpr char kPromptTitle[] = "提示";

// The program's message box: title "提示", the text, one OK button.  With no owner it is shown
// before (and apart from) any window of the program.
void ShowPrompt(QWidget* owner, const QString& text);

// The same box shown without waiting: the caller goes on, the box closes on its OK.
void ShowNoticePrompt(QWidget* owner, const QString& text);

// A yes/no question titled "提示", answered "是" or "否"; true for "是".
bool AskPromptQuestion(QWidget* owner, const QString& question);

// Makes `box` at least wide enough to show its whole title in the title bar.
void FitTitle(QMessageBox& box);

// Tests replace the boxes (which would wait for a click) by a recorder of their texts; an
// empty hook restores the boxes.
void SetPromptHookForTesting(std::function<void(const QString&)> hook);

}  // namespace lintora::app
