#pragma once

// The sound servers a parametrized test runs on, and their names in the test's name.

#include <gtest/gtest.h>

#include <string>

#include "support/private_sound_server.h"

namespace lintora::testing {

inline auto EachSoundServer() {
    return ::testing::Values(SoundServerKind::kPulse, SoundServerKind::kPulseSuspendOnIdle,
                             SoundServerKind::kPipeWire);
}

inline std::string SoundServerTestName(const ::testing::TestParamInfo<SoundServerKind>& info) {
    switch (info.param) {
        case SoundServerKind::kPulse:
            return "PulseAudio";
        case SoundServerKind::kPulseSuspendOnIdle:
            return "PulseAudioSuspendOnIdle";
        case SoundServerKind::kPipeWire:
            return "PipeWire";
    }
    return "Unknown";
}

}  // namespace lintora::testing
