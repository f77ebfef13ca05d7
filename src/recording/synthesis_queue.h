#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lintora::recording {

// Runs a list of synthesis jobs on a few threads ahead of their use and hands the results out
// in list order, so that a slow voice keeps every processor busy while the track is built.
class SynthesisQueue {
  public:
    using Job = std::function<std::vector<int16_t>()>;

    SynthesisQueue(std::vector<Job> jobs, unsigned threads);
    // Jobs not started yet are dropped; running ones are waited for.
    ~SynthesisQueue();
    SynthesisQueue(const SynthesisQueue&) = delete;
    SynthesisQueue& operator=(const SynthesisQueue&) = delete;

    // The result of job `index`, waiting for it when needed.  Each result is taken once.
    std::vector<int16_t> Take(size_t index);

  private:
    void Work();

    std::vector<Job> jobs_;
    std::vector<std::optional<std::vector<int16_t>>> results_;  // guarded by mutex_
    std::atomic<size_t> next_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
};

}  // namespace lintora::recording
