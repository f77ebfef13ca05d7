#pragma once

// Recordings that measured nothing are made again.  A sound server without realtime scheduling
// (a normal user's test run has none: no rtkit) now and then loses some tens of milliseconds of
// its time line on its own, PipeWire more often than PulseAudio; the reference beeps catch
// that, and such a recording says nothing about the program.  Three void recordings in a row
// are a failure.

#include <gtest/gtest.h>

#include <string>

#include "support/private_sound_server.h"

namespace lintora::testing {

// Thrown by FinishRecording for a recording that did not keep time.
struct VoidRecording {
    std::string why;
};

// Whether an UntilTheRecordingKeepsTime is running on this thread.
inline thread_local int recordings_made_again = 0;

// Finishes the recording; one that did not keep time is made again inside
// UntilTheRecordingKeepsTime, and is a failure elsewhere.
inline void FinishRecording(MonitorRecording& monitor,
                            double tolerance_ms = MonitorRecording::kClockToleranceMs) {
    std::string why;
    if (monitor.Finish(&why, tolerance_ms)) return;
    if (recordings_made_again > 0) throw VoidRecording{why};
    FAIL() << why;
}

// Runs `attempt` again while one of its recordings was void, three times in all at most.
template <typename Attempt>
void UntilTheRecordingKeepsTime(Attempt attempt) {
    struct Running {
        Running() { ++recordings_made_again; }
        ~Running() { --recordings_made_again; }
    } running;
    std::string why;
    for (int i = 0; i < 3; ++i) {
        try {
            attempt();
            return;
        } catch (const VoidRecording& recording) {
            why = recording.why;
        }
    }
    ADD_FAILURE() << "three recordings in a row did not keep time: " << why;
}

}  // namespace lintora::testing
