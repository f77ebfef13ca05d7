/*
 * Turns a catalogue voice into the text of its voice-menu entry: known voice ids get a fixed
 * caption from a table, any other voice a generic caption built from its description.
 */
#include "app/window/voice_names.h"

#include <string_view>

namespace lintora::app {
namespace {

struct VoiceName {
    std::string_view voice;
    const char* name;
};

constexpr VoiceName kNames[] = {
    {"espeak-en-gb", "英式英语 · 男声 (eSpeak)"},
    {"espeak-en-us", "美式英语 · 男声 (eSpeak)"},
    {"flite-slt", "美式英语 · 女声 slt (Flite)"},
    {"flite-rms", "美式英语 · 男声 rms (Flite)"},
    {"flite-awb", "苏格兰口音英语 · 男声 awb (Flite)"},
    {"flite-kal", "美式英语 · 男声 kal，音质较粗 (Flite)"},
};

}  // namespace

std::string VoiceMenuName(const speech::VoiceInfo& voice) {
    // Exact, case-sensitive comparison of the id; the first matching entry's caption is returned.
    for (const VoiceName& known : kNames) {
        if (known.voice == voice.name) return known.name;
    }
    return "英语语音 (" + std::string(voice.description) + ")";
}

}  // namespace lintora::app
