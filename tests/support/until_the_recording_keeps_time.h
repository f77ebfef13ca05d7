#pragma once

// Recordings on PipeWire that measured nothing are made again.  A PipeWire server without
// realtime scheduling (a normal user's test run has none) now and then loses some tens of
// milliseconds of its time line on its own; the reference beeps catch that, and such a
// recording says nothing about the program.  Elsewhere a recording that does not keep time is a
// failure, as it always was.

#include <gtest/gtest.h>

#include <string>

#include "support/private_sound_server.h"

namespace lintora::testing {

// Thrown by FinishRecording for a PipeWire recording that did not keep time.
struct VoidRecording {
    std::string why;
};

inline void FinishRecording(MonitorRecording& monitor,
                            double tolerance_ms = MonitorRecording::kClockToleranceMs) {
    std::string why;
    if (monitor.Finish(&why, tolerance_ms)) return;
    if (monitor.server_kind() == SoundServerKind::kPipeWire) throw VoidRecording{why};
    FAIL() << why;
}

// Runs `attempt` again while one of its recordings was void, three times in all at most.
template <typename Attempt>
void UntilTheRecordingKeepsTime(Attempt attempt) {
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
