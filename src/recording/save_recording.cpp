/*
 * Saves a recording on a worker thread and finishes it on the window's thread. Command3_Click and
 * QuickRender ask for a name, build a Job and hand it to Launch. The worker fills the job's
 * status, mp3 and written fields, then queues Finish through context_. Finish joins the thread,
 * ignores a call whose id is not the current job's, and writes NAME.mp3 and NAME.lrc together.
 * job_ holds the one job in flight: busy() is true while it is set, and Finish, also reached
 * through FinishNow, clears it.
 */
#include "recording/save_recording.h"

#include <QDir>
#include <QMetaObject>
#include <QObject>

#include "common/error_text.h"
#include "common/file_attributes.h"
#include "recording/mp3_encoder.h"
#include "recording/recording_files.h"

namespace lintora::recording {

using wordbank::Control;

// One save in flight, owned by job_. The worker reaches it through a raw pointer that stays valid,
// because Finish joins the thread before it releases the job.
struct RecordingSaver::Job {
    uint64_t id = 0;
    bool quick = false;
    std::string name;  // the chosen path, without the extensions
    Mp3Tags tags;      // their lyrics are also the LRC file's
    LrcEncoding lrc_encoding = LrcEncoding::kGbk;
    uint64_t recorder_generation = 0;  // the recording being saved
    // Quick render only.
    std::vector<RecordingWord> words;
    int interval_ms = 0;
    RenderOptions options;
    speech::SpeechSynthesizer* synthesizer = nullptr;
    // Written by the worker, read after it has been joined.
    Status status;
    std::string mp3;  // the quick render's sound
    bool written = false;  // the MP3 was made; a failure after that is one of writing it
};

namespace {

// Trims spaces only; tabs and other blanks stay.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::string ReplaceQuestion(const std::string& mp3_path) {
    return "文件 " + mp3_path + " 已存在，要替换它吗？";
}

// context_ is created on the constructing thread, which gives it that thread's affinity, so calls
// queued to it run there.
RecordingSaver::RecordingSaver(std::string sys_dir, wordbank::StudyView& view, SavePrompt& prompt,
                               const sound::SoundRecorder& recorder)
    : sys_dir_(std::move(sys_dir)),
      view_(view),
      prompt_(prompt),
      recorder_(recorder),
      context_(std::make_unique<QObject>()) {}

// context_ is destroyed with the saver, and Qt discards events still posted to a deleted object,
// so a queued Finish never reaches a destroyed saver.
RecordingSaver::~RecordingSaver() {
    if (worker_.joinable()) worker_.join();
}

std::string RecordingSaver::StartFolder() {
    return QDir::homePath().toStdString();
}

// Save stays available only while a scratch WAV exists and no recording is running.
void RecordingSaver::OfferSaveAgain() {
    view_.SetEnabled(Control::Command3,
                     !recorder_.is_recording() && FileExists(sound::ScratchWavPath(sys_dir_)));
}

// Returns nothing, and changes nothing, on a cancel, a name made only of spaces or a refused
// replace; Text3 gets the path only once it is accepted. Only the MP3's existence is asked about,
// not that of NAME.lrc.
std::optional<SaveTarget> RecordingSaver::AskName() {
    std::optional<SaveTarget> chosen = prompt_.AskSavePath(StartFolder());
    if (!chosen) return std::nullopt;
    chosen->path = std::string(TrimBlanks(chosen->path));
    if (chosen->path.empty()) return std::nullopt;
    const std::string mp3 = chosen->path + ".mp3";
    // A "no" leaves everything as it was, the path of the last save included.
    if (FileExists(mp3) && !prompt_.AskYesNo(ReplaceQuestion(mp3))) return std::nullopt;
    view_.SetCaption(Control::Text3, chosen->path);
    return chosen;
}

void RecordingSaver::Command3_Click(Mp3Tags tags) {
    if (busy()) {
        view_.ShowMessage(std::string(kBusySavingText));
        return;
    }
    if (!FileExists(sound::ScratchWavPath(sys_dir_))) {
        view_.ShowMessage(std::string(kNothingRecordedText));
        OfferSaveAgain();
        return;
    }
    const std::optional<SaveTarget> target = AskName();
    if (!target) {
        // Nothing was saved: the recording stays ready to save.
        OfferSaveAgain();
        return;
    }
    // Disabled before launching so the button cannot start a second save; OfferSaveAgain enables
    // it again after a failure.
    view_.SetEnabled(Control::Command3, false);
    auto job = std::make_unique<Job>();
    job->name = target->path;
    job->lrc_encoding = target->lrc_encoding;
    job->tags = std::move(tags);
    // The generation taken now lets Finish tell whether a newer recording has replaced the scratch
    // WAV before it deletes that file.
    job->recorder_generation = recorder_.generation();
    Launch(std::move(job));
}

bool RecordingSaver::QuickRender(std::vector<RecordingWord> words, int interval_ms,
                                 speech::SpeechSynthesizer* synthesizer, RenderOptions options) {
    // Unlike Command3_Click, a busy saver shows no message here; the caller learns of it only from
    // the false return.
    if (busy() || words.empty()) return false;
    const std::optional<SaveTarget> target = AskName();
    if (!target) return false;
    auto job = std::make_unique<Job>();
    job->quick = true;
    job->name = target->path;
    job->lrc_encoding = target->lrc_encoding;
    job->words = std::move(words);
    job->interval_ms = interval_ms;
    job->synthesizer = synthesizer;
    job->options = std::move(options);
    Launch(std::move(job));
    return true;
}

void RecordingSaver::Launch(std::unique_ptr<Job> job) {
    // Ids start at 1 and only grow, so a Finish queued for an earlier job never matches a later
    // one.
    job->id = next_job_id_++;
    job_ = std::move(job);
    prompt_.SetBusy(true);
    Job* work = job_.get();
    const std::string wav = sound::ScratchWavPath(sys_dir_);
    const std::string mp3 = sound::ScratchMp3Path(sys_dir_);
    QObject* context = context_.get();
    // The worker uses only the job and the copied paths; Finish is posted to context_ with a
    // queued connection, so the finishing steps run on the window's thread.
    worker_ = std::thread([this, work, wav, mp3, context] {
        if (work->quick) {
            // The lyrics come with the sound: spoken definitions may move the steps.
            work->status = RenderMp3(work->words, work->interval_ms, work->synthesizer,
                                     &work->mp3, work->options, &work->tags.lrc_text);
            work->written = work->status.ok();
        } else {
            work->status = EncodeWavFileToMp3(wav, mp3);
            work->written = work->status.ok();
            // Tagging runs only after a good encode, and written stays true if tagging fails, so
            // that failure is reported as a save failure.
            if (work->status.ok()) work->status = TagMp3File(mp3, work->tags);
        }
        const uint64_t id = work->id;
        QMetaObject::invokeMethod(
            context, [this, id] { Finish(id); }, Qt::QueuedConnection);
    });
}

void RecordingSaver::FinishNow() {
    if (job_) Finish(job_->id);
}

void RecordingSaver::Report(std::string_view what, const Status& status) {
    view_.ShowMessage(std::string(what) + ErrorTextForLearner(status));
}

// Runs once per job: the id check drops a late queued call after FinishNow has already finished
// the job, as well as a call meant for an older job.
void RecordingSaver::Finish(uint64_t job_id) {
    if (!job_ || job_->id != job_id) return;
    if (worker_.joinable()) worker_.join();
    const std::unique_ptr<Job> job = std::move(job_);
    const std::string scratch_mp3 = sound::ScratchMp3Path(sys_dir_);

    Status status = job->status;
    if (!status.ok()) {
        if (!job->quick) (void)RemoveFileIfPresent(scratch_mp3);
        prompt_.SetBusy(false);
        // A failed system call (a full disk, a refused folder) is a failure to write the MP3,
        // not to encode it.
        const bool encoding_failed = !job->written && status.system_error() == 0;
        // E.g. an encode error with no system error code and written false gives
        // kEncodeFailedText; a tagging failure after a good encode, or any error that carries a
        // system error code, gives kSaveFailedText.
        Report(encoding_failed ? kEncodeFailedText : kSaveFailedText, status);
        if (!job->quick) OfferSaveAgain();
        return;
    }
    if (!job->quick) {
        // For a normal save the encoded scratch MP3 is read into memory and removed before the
        // final write, so WriteRecordingFiles gets bytes in the same form a quick render hands
        // over.
        status = ReadWholeFile(scratch_mp3, &job->mp3);
        (void)RemoveFileIfPresent(scratch_mp3);
    }
    if (status.ok()) {
        status = WriteRecordingFiles(job->name, job->mp3, job->tags.lrc_text, job->lrc_encoding);
    }
    if (!status.ok()) {
        prompt_.SetBusy(false);
        Report(kSaveFailedText, status);
        if (!job->quick) OfferSaveAgain();
        return;
    }
    // A recording started meanwhile has replaced the scratch WAV; that one is not ours.
    if (!job->quick && recorder_.generation() == job->recorder_generation) {
        (void)RemoveFileIfPresent(sound::ScratchWavPath(sys_dir_));
    }
    prompt_.SetBusy(false);
    prompt_.Saved(job->name + ".mp3");
}

}  // namespace lintora::recording
