/*
 * Each worker thread claims the next job index from the atomic counter next_, runs the job without
 * the lock, stores the result under mutex_ and wakes every waiter; Take blocks until its slot is
 * filled, then empties it. The destructor sets stopping_ so workers stop claiming jobs, then joins
 * them.
 */
#include "recording/synthesis_queue.h"

#include <algorithm>

namespace lintora::recording {

SynthesisQueue::SynthesisQueue(std::vector<Job> jobs, unsigned threads)
    : jobs_(std::move(jobs)), results_(jobs_.size()) {
    // E.g. 8 threads for 3 jobs start 3 threads; with 0 jobs one thread still starts and returns
    // at once.
    const size_t count = std::clamp<size_t>(threads, 1, std::max<size_t>(jobs_.size(), 1));
    for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

SynthesisQueue::~SynthesisQueue() {
    stopping_ = true;
    for (std::thread& thread : threads_) thread.join();
}

void SynthesisQueue::Work() {
    for (;;) {
        const size_t index = next_.fetch_add(1);
        if (index >= jobs_.size() || stopping_) return;
        std::vector<int16_t> speech = jobs_[index]();
        {
            std::lock_guard lock(mutex_);
            results_[index] = std::move(speech);
        }
        done_.notify_all();
    }
}

std::vector<int16_t> SynthesisQueue::Take(size_t index) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return results_[index].has_value(); });
    std::vector<int16_t> speech = std::move(*results_[index]);
    results_[index].reset();
    return speech;
}

}  // namespace lintora::recording
