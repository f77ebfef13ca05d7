/*
 * Checks SynthesisQueue, which runs a list of jobs on a given number of threads and hands each
 * job's samples out through Take by list index. In SlowFirstJobs, job i sleeps 2*(count-i) ms, so
 * early jobs finish last and results arrive out of order. A shared atomic counts the jobs that
 * started. This lets the second test show that destroying the queue early leaves jobs unrun.
 */
#include "recording/synthesis_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace lintora::recording {
namespace {

// Job i yields {i}; early jobs take longest, so they finish out of order.
std::vector<SynthesisQueue::Job> SlowFirstJobs(int count, std::atomic<int>* started) {
    std::vector<SynthesisQueue::Job> jobs;
    for (int i = 0; i < count; ++i) {
        jobs.emplace_back([i, count, started] {
            ++*started;
            // With count 12, job 0 sleeps 24 ms and job 11 sleeps 2 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * (count - i)));
            return std::vector<int16_t>{static_cast<int16_t>(i)};
        });
    }
    return jobs;
}

TEST(SynthesisQueueTest, HandsResultsOutInListOrder) {
    for (const unsigned threads : {1U, 3U}) {
        std::atomic<int> started = 0;
        SynthesisQueue queue(SlowFirstJobs(12, &started), threads);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(queue.Take(static_cast<size_t>(i)),
                      std::vector<int16_t>{static_cast<int16_t>(i)})
                << threads << " threads";
        }
        EXPECT_EQ(started, 12);
    }
    // A queue with no jobs is built and destroyed; the test only needs this to return.
    SynthesisQueue empty({}, 2);
}

TEST(SynthesisQueueTest, DroppingItEarlySkipsTheJobsNotStarted) {
    std::atomic<int> started = 0;
    {
        SynthesisQueue queue(SlowFirstJobs(200, &started), 2);
        EXPECT_EQ(queue.Take(0), std::vector<int16_t>{0});
    }
    // Job 0 alone sleeps 400 ms, and only two threads run. So when the queue is dropped after the
    // first Take, most of the 200 jobs have not begun.
    EXPECT_LT(started, 200);
}

}  // namespace
}  // namespace lintora::recording
