#pragma once

#include <memory>

namespace lintora::speech {
class DesktopSpeechEngine;
}

namespace lintora::app {

class Form1;

// The help line under the recording buttons: normally the link to the help page; while no
// sound server can be reached it says that the words will not be heard (still a link).
inline constexpr char kHelpLinkCaption[] = "如果单词不能自动朗读或录制的MP3没有声音，请点此帮助 >>>";
inline constexpr char kNoSoundCaption[] = "未找到声音设备，单词不会朗读";

// Whether the engine's words reach a sound server, followed from the moment it is made: made
// before start-up, it hears the first word start-up speaks (the remembered bank's), although the
// window that shows it comes later.  The engine reports from its speech thread; the sign keeps
// the news on the window's thread, and a window that is gone is no longer told.
class SoundSign {
  public:
    explicit SoundSign(speech::DesktopSpeechEngine& engine);

    // From now on `form`'s help line says what the engine last reported and follows it.
    void ShowOn(Form1& form);

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace lintora::app
