#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lintora::app {

// The title of every message box and question of the program.
inline constexpr char kPromptTitle[] = "提示";

// The program's message box: title "提示", the text, one OK button.  With no owner it is shown
// before (and apart from) any window of the program.
void ShowPrompt(QWidget* owner, const QString& text);

// Tests replace the box (which would wait for a click) by a recorder of its texts; an empty
// hook restores the box.
void SetPromptHookForTesting(std::function<void(const QString&)> hook);

}  // namespace lintora::app
