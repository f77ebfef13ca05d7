#include "sound/sound_server_output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace lintora::sound {
namespace {

// A server that has not answered by then counts as absent; the next Play asks again.
constexpr pa_usec_t kAnswerTimeoutUsec = 2'000'000;
// Asked of the server for each stream: short, so a word starts sounding soon after it is handed
// over and a cut-off word stops at once.
constexpr pa_usec_t kStreamLatencyUsec = 30'000;

// What one stream plays.  The server asks for the samples piece by piece; the stream's write
// callback hands them out from here.
struct Utterance {
    std::vector<int16_t> samples;
    size_t next = 0;  // first sample not yet handed to the server
};

void SignalLoop(pa_threaded_mainloop* loop) {
    pa_threaded_mainloop_signal(loop, 0);
}

}  // namespace

struct SoundServerOutput::Impl {
    int sample_rate;
    std::string application_name;
    pa_threaded_mainloop* loop = nullptr;
    // Guarded by the loop's lock.
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    Utterance* utterance = nullptr;  // owned; belongs to `stream`
    bool timed_out = false;
    std::atomic<bool> reachable{true};

    bool Connect();
    // Waits on the loop until `done` holds or the server has not answered in time.
    bool WaitUntil(const std::function<bool()>& done);
    void DropContext();
    void EndStream();
    bool StartStream(std::span<const int16_t> samples);

    static void OnWritable(pa_stream* stream, size_t bytes, void* data);
};

void SoundServerOutput::Impl::OnWritable(pa_stream* stream, size_t /*asked*/, void* data) {
    auto* utterance = static_cast<Utterance*>(data);
    // The whole word goes to the server at once, not just the small piece it asked for: fed
    // piece by piece, a busy machine let the stream run dry and cut a gap into the word.  The
    // server buffers it; a stop or the next word still drops what is left.
    const size_t count = utterance->samples.size() - utterance->next;
    if (count == 0) return;
    // The first piece goes where the server reads now, ahead of any silence it queued.
    const pa_seek_mode_t seek = utterance->next == 0 ? PA_SEEK_RELATIVE_ON_READ : PA_SEEK_RELATIVE;
    if (pa_stream_write(stream, utterance->samples.data() + utterance->next,
                        count * sizeof(int16_t), nullptr, 0, seek) < 0) {
        return;
    }
    utterance->next += count;
    // A word shorter than the prebuffer would otherwise wait for more samples that never come.
    if (utterance->next == utterance->samples.size()) {
        pa_operation* op = pa_stream_trigger(stream, nullptr, nullptr);
        if (op != nullptr) pa_operation_unref(op);
    }
}

void SoundServerOutput::Impl::EndStream() {
    if (stream != nullptr) {
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);  // drops what the server still holds of it
        pa_stream_unref(stream);
        stream = nullptr;
    }
    delete utterance;
    utterance = nullptr;
}

void SoundServerOutput::Impl::DropContext() {
    EndStream();
    if (context != nullptr) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
}

bool SoundServerOutput::Impl::Connect() {
    if (context != nullptr && pa_context_get_state(context) == PA_CONTEXT_READY) return true;
    // A connection that failed (the server went away) is not reused: a new one finds the
    // server again when it came back.
    DropContext();
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), application_name.c_str());
    if (context == nullptr) return false;
    pa_context_set_state_callback(
        context, [](pa_context*, void* data) { SignalLoop(static_cast<pa_threaded_mainloop*>(data)); },
        loop);
    // Never spawns a server of its own: without one the program is silent, as documented.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        DropContext();
        return false;
    }
    const bool ready = WaitUntil([this] {
        const pa_context_state_t state = pa_context_get_state(context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    }) && pa_context_get_state(context) == PA_CONTEXT_READY;
    if (!ready) DropContext();
    return ready;
}

bool SoundServerOutput::Impl::WaitUntil(const std::function<bool()>& done) {
    timed_out = false;
    pa_time_event* deadline = pa_context_rttime_new(
        context, pa_rtclock_now() + kAnswerTimeoutUsec,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
            auto* self = static_cast<Impl*>(data);
            self->timed_out = true;
            SignalLoop(self->loop);
        },
        this);
    while (!done() && !timed_out) pa_threaded_mainloop_wait(loop);
    if (deadline != nullptr) pa_threaded_mainloop_get_api(loop)->time_free(deadline);
    return done();
}

bool SoundServerOutput::Impl::StartStream(std::span<const int16_t> samples) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<uint32_t>(sample_rate), 1};
    stream = pa_stream_new(context, "speech", &format, nullptr);
    if (stream == nullptr) return false;
    utterance = new Utterance{std::vector<int16_t>(samples.begin(), samples.end()), 0};
    pa_stream_set_write_callback(stream, &Impl::OnWritable, utterance);

    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kStreamLatencyUsec, &format));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* data) { SignalLoop(static_cast<pa_threaded_mainloop*>(data)); },
        loop);
    // One round trip: a server without any output device refuses the stream, and then the
    // word is not heard either.
    const bool ready =
        pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr) == 0 &&
        WaitUntil([this] {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        }) &&
        pa_stream_get_state(stream) == PA_STREAM_READY;
    if (!ready) EndStream();
    return ready;
}

SoundServerOutput::SoundServerOutput(int sample_rate, std::string application_name)
    : impl_(std::make_unique<Impl>()) {
    impl_->sample_rate = sample_rate;
    impl_->application_name = std::move(application_name);
    impl_->loop = pa_threaded_mainloop_new();
    if (impl_->loop != nullptr && pa_threaded_mainloop_start(impl_->loop) < 0) {
        pa_threaded_mainloop_free(impl_->loop);
        impl_->loop = nullptr;
    }
}

SoundServerOutput::~SoundServerOutput() {
    if (impl_->loop == nullptr) return;
    pa_threaded_mainloop_lock(impl_->loop);
    impl_->DropContext();
    pa_threaded_mainloop_unlock(impl_->loop);
    pa_threaded_mainloop_stop(impl_->loop);
    pa_threaded_mainloop_free(impl_->loop);
}

bool SoundServerOutput::Play(std::span<const int16_t> samples) {
    if (impl_->loop == nullptr) {
        impl_->reachable = false;
        return false;
    }
    pa_threaded_mainloop_lock(impl_->loop);
    impl_->EndStream();
    bool ok = true;
    if (!samples.empty()) ok = impl_->Connect() && impl_->StartStream(samples);
    pa_threaded_mainloop_unlock(impl_->loop);
    if (!samples.empty()) impl_->reachable = ok;
    return ok;
}

void SoundServerOutput::Stop() {
    if (impl_->loop == nullptr) return;
    pa_threaded_mainloop_lock(impl_->loop);
    impl_->EndStream();
    pa_threaded_mainloop_unlock(impl_->loop);
}

bool SoundServerOutput::reachable() const {
    return impl_->reachable;
}

}  // namespace lintora::sound
