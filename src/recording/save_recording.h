#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/status.h"
#include "speech/speech_synthesizer.h"
#include "recording/instant_render.h"
#include "recording/lrc_text.h"
#include "recording/mp3_tags.h"
#include "sound/sound_recorder.h"
#include "wordbank/study_view.h"

class QObject;

namespace lintora::recording {

// What the save dialog returns: the chosen path and the encoding the lyrics file is written in.
struct SaveTarget {
    std::string path;
    LrcEncoding lrc_encoding = LrcEncoding::kGbk;
};

// The dialogs and the mouse pointer that saving needs; the main window implements them.
class SavePrompt {
  public:
    virtual ~SavePrompt() = default;

    // The save dialog: title "保存", the filter "mp3(*.mp3)" (lyrics in GBK) selected and one
    // for lyrics in UTF-8, an empty file name, starting in `folder`, no overwrite prompt of its
    // own.  Nothing when the user cancels.
    virtual std::optional<SaveTarget> AskSavePath(const std::string& folder) = 0;
    // A question in a message box with the title "提示" and the buttons Yes and No.
    virtual bool AskYesNo(const std::string& question) = 0;
    // The busy pointer over the main window, shown while an MP3 is being made.
    virtual void SetBusy(bool busy) = 0;
    // The MP3 and its lyrics are in place at `mp3_path` and beside it.
    virtual void Saved(const std::string& mp3_path) { (void)mp3_path; }
};

// Texts of the save messages (title "提示").
std::string ReplaceQuestion(const std::string& mp3_path);
inline constexpr std::string_view kEncodeFailedText = "MP3 编码失败：";
inline constexpr std::string_view kSaveFailedText = "无法保存文件：";
inline constexpr std::string_view kNothingRecordedText = "还没有录音。";
inline constexpr std::string_view kBusySavingText = "正在生成 MP3，请等它完成后再保存。";

// The save button (Command3) and the quick render command: asks for a name, makes the MP3 on a
// worker thread while the window stays usable, and runs the finishing steps once, in order, on
// the window's thread when the worker is done:
//   put the MP3 at NAME.mp3 and the lyrics at NAME.lrc (both or neither), delete the scratch
//   WAV, normal pointer.
// A recording is never lost silently: every failure is reported in a message box, the scratch
// WAV then stays and "保  存" stays enabled; the new MP3 never stays at the scratch path.
//
// Create it on the window's thread; that thread must run a Qt event loop for the finishing
// steps to be delivered.
class RecordingSaver {
  public:
    RecordingSaver(std::string sys_dir, wordbank::StudyView& view, SavePrompt& prompt,
                   const sound::SoundRecorder& recorder);
    ~RecordingSaver();  // waits for a running worker; its finishing steps are dropped
    RecordingSaver(const RecordingSaver&) = delete;
    RecordingSaver& operator=(const RecordingSaver&) = delete;

    // "保  存": encodes the scratch WAV and tags the MP3 with `tags`; their lyrics are mLrcText,
    // taken now so the lyrics match the sound even if a new recording starts while encoding.
    // Says "还没有录音。" when there is no scratch WAV, and that it is busy while another MP3 is
    // being made.
    void Command3_Click(Mp3Tags tags);

    // "快速生成 MP3": renders `words` at `interval_ms` straight to NAME.mp3 and NAME.lrc, using
    // the synthesizer from the worker thread.  The scratch files are not touched; the lyrics'
    // encoding is the one chosen in the dialog.  False when nothing was started (busy, no
    // words, or the dialog was cancelled).
    bool QuickRender(std::vector<RecordingWord> words, int interval_ms,
                     speech::SpeechSynthesizer* synthesizer, RenderOptions options = {});

    // True from a confirmed name until the finishing steps have run.
    bool busy() const { return job_ != nullptr; }

    // Waits for the worker and runs the finishing steps now (the exit clean-up calls this
    // first, so a save in progress completes before the scratch files go).
    void FinishNow();

    // The folder the save dialog starts in: the user's home folder.
    static std::string StartFolder();

  private:
    struct Job;

    std::optional<SaveTarget> AskName();
    void Launch(std::unique_ptr<Job> job);
    void Finish(uint64_t job_id);
    void Report(std::string_view what, const Status& status);
    void OfferSaveAgain();

    std::string sys_dir_;
    wordbank::StudyView& view_;
    SavePrompt& prompt_;
    const sound::SoundRecorder& recorder_;
    std::unique_ptr<QObject> context_;  // delivers the worker's end to the window's thread
    std::unique_ptr<Job> job_;
    std::thread worker_;
    uint64_t next_job_id_ = 1;
};

}  // namespace lintora::recording
