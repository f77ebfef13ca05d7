#pragma once

namespace lintora::speech {
class DesktopSpeechEngine;
}

namespace lintora::app {

class Form1;

// The help line under the recording buttons: normally the link to the help page; while no
// sound server can be reached it says that the words will not be heard (still a link).
inline constexpr char kHelpLinkCaption[] = "如果单词不能自动朗读或录制的MP3没有声音，请点此帮助 >>>";
inline constexpr char kNoSoundCaption[] = "未找到声音设备，单词不会朗读";

// Keeps `form`'s help line in step with whether `engine`'s words reach a sound server.  The
// engine reports from its speech thread; the line changes on the window's thread, and not at
// all once the window is gone.
void ShowSoundStateOn(Form1& form, speech::DesktopSpeechEngine& engine);

}  // namespace lintora::app
