#include "sound/sound_server_output.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace lintora::sound {
namespace {

// A server that has not answered by then counts as absent; the next Play asks again.
constexpr pa_usec_t kAnswerTimeoutUsec = 2'000'000;
// Asked of the server for the stream: short, so a word starts sounding soon after it is handed
// over and a cut-off word stops at once.  While the stream is connected the server keeps its
// output this short too, so a word never waits behind silence rendered far ahead.
constexpr pa_usec_t kStreamLatencyUsec = 30'000;

void SignalLoop(pa_threaded_mainloop* loop) {
    pa_threaded_mainloop_signal(loop, 0);
}

void Release(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

struct SoundServerOutput::Impl {
    int sample_rate = 0;
    std::string application_name;
    std::chrono::milliseconds idle_close{0};
    // One public call at a time: a Play waiting for the server (the loop's lock is released
    // while it waits) must not have its stream ended under it by a Stop from another thread.
    std::mutex calls;
    pa_threaded_mainloop* loop = nullptr;
    // Guarded by the loop's lock.
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* idle_timer = nullptr;
    bool timed_out = false;
    std::atomic<bool> reachable{true};
    std::atomic<bool> connected{false};

    bool Connect();
    bool OpenStream();
    bool Ready() const;
    // Waits on the loop until `done` holds or the server has not answered in time.
    bool WaitUntil(const std::function<bool()>& done);
    void DropContext();
    void EndStream();
    void CancelIdleClose();
    void ArmIdleClose();
    bool Write(std::span<const int16_t> samples);
};

bool SoundServerOutput::Impl::Ready() const {
    return context != nullptr && pa_context_get_state(context) == PA_CONTEXT_READY &&
           stream != nullptr && pa_stream_get_state(stream) == PA_STREAM_READY;
}

void SoundServerOutput::Impl::EndStream() {
    CancelIdleClose();
    if (stream != nullptr) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);  // drops what the server still holds of it
        pa_stream_unref(stream);
        stream = nullptr;
    }
    connected = false;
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

void SoundServerOutput::Impl::CancelIdleClose() {
    if (idle_timer == nullptr) return;
    pa_threaded_mainloop_get_api(loop)->time_free(idle_timer);
    idle_timer = nullptr;
}

void SoundServerOutput::Impl::ArmIdleClose() {
    CancelIdleClose();
    if (idle_close.count() <= 0 || context == nullptr) return;
    const pa_usec_t after = static_cast<pa_usec_t>(idle_close.count()) * PA_USEC_PER_MSEC;
    // Runs on the loop's thread with its lock held, so never inside a public call's work.
    idle_timer = pa_context_rttime_new(
        context, pa_rtclock_now() + after,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
            auto* self = static_cast<Impl*>(data);
            // The event is freed by EndStream's CancelIdleClose: forget it first.
            pa_threaded_mainloop_get_api(self->loop)->time_free(self->idle_timer);
            self->idle_timer = nullptr;
            self->EndStream();
        },
        this);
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

bool SoundServerOutput::Impl::OpenStream() {
    if (Ready()) return true;
    EndStream();
    if (!Connect()) return false;
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<uint32_t>(sample_rate), 1};
    stream = pa_stream_new(context, "speech", &format, nullptr);
    if (stream == nullptr) return false;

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
    if (!ready) {
        EndStream();
        // A refused stream may mean a connection gone bad; the next call starts afresh.
        if (pa_context_get_state(context) != PA_CONTEXT_READY) DropContext();
        return false;
    }
    connected = true;
    return true;
}

bool SoundServerOutput::Impl::Write(std::span<const int16_t> samples) {
    // What the stream still holds of the word before is dropped; the new word goes where the
    // server reads now.  The whole word is handed over at once: fed piece by piece, a busy
    // machine let the stream run dry and cut a gap into the word.
    Release(pa_stream_flush(stream, nullptr, nullptr));
    if (samples.empty()) return true;
    if (pa_stream_write(stream, samples.data(), samples.size() * sizeof(int16_t), nullptr, 0,
                        PA_SEEK_RELATIVE_ON_READ) < 0) {
        return false;
    }
    // A word shorter than the prebuffer would otherwise wait for more samples that never come.
    Release(pa_stream_trigger(stream, nullptr, nullptr));
    return true;
}

SoundServerOutput::SoundServerOutput(int sample_rate, std::string application_name,
                                     std::chrono::milliseconds idle_close)
    : impl_(std::make_unique<Impl>()) {
    impl_->sample_rate = sample_rate;
    impl_->application_name = std::move(application_name);
    impl_->idle_close = idle_close;
    impl_->loop = pa_threaded_mainloop_new();
    if (impl_->loop != nullptr && pa_threaded_mainloop_start(impl_->loop) < 0) {
        pa_threaded_mainloop_free(impl_->loop);
        impl_->loop = nullptr;
    }
}

SoundServerOutput::~SoundServerOutput() {
    if (impl_->loop == nullptr) return;
    std::lock_guard calls(impl_->calls);
    pa_threaded_mainloop_lock(impl_->loop);
    impl_->DropContext();
    pa_threaded_mainloop_unlock(impl_->loop);
    pa_threaded_mainloop_stop(impl_->loop);
    pa_threaded_mainloop_free(impl_->loop);
}

bool SoundServerOutput::Open() {
    if (impl_->loop == nullptr) {
        impl_->reachable = false;
        return false;
    }
    std::lock_guard calls(impl_->calls);
    pa_threaded_mainloop_lock(impl_->loop);
    const bool ok = impl_->OpenStream();
    if (ok) impl_->ArmIdleClose();
    pa_threaded_mainloop_unlock(impl_->loop);
    impl_->reachable = ok;
    return ok;
}

bool SoundServerOutput::Play(std::span<const int16_t> samples) {
    if (samples.empty()) {
        Stop();
        return true;
    }
    if (impl_->loop == nullptr) {
        impl_->reachable = false;
        return false;
    }
    std::lock_guard calls(impl_->calls);
    pa_threaded_mainloop_lock(impl_->loop);
    impl_->CancelIdleClose();
    bool ok = impl_->OpenStream() && impl_->Write(samples);
    if (!ok && impl_->context != nullptr) {
        // The stream died since the last word (a server restart): once more on a fresh one.
        impl_->DropContext();
        ok = impl_->OpenStream() && impl_->Write(samples);
    }
    if (ok) impl_->ArmIdleClose();
    pa_threaded_mainloop_unlock(impl_->loop);
    impl_->reachable = ok;
    return ok;
}

void SoundServerOutput::Stop() {
    if (impl_->loop == nullptr) return;
    std::lock_guard calls(impl_->calls);
    pa_threaded_mainloop_lock(impl_->loop);
    if (impl_->Ready()) impl_->Write({});
    pa_threaded_mainloop_unlock(impl_->loop);
}

void SoundServerOutput::Close() {
    if (impl_->loop == nullptr) return;
    std::lock_guard calls(impl_->calls);
    pa_threaded_mainloop_lock(impl_->loop);
    impl_->EndStream();
    pa_threaded_mainloop_unlock(impl_->loop);
}

bool SoundServerOutput::reachable() const {
    return impl_->reachable;
}

bool SoundServerOutput::stream_open() const {
    return impl_->connected;
}

}  // namespace lintora::sound
