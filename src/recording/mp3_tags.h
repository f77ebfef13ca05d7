#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace lintora::recording {

inline constexpr std::string_view kTagArtist = "LintoraStudy";

// What a saved recording is tagged with, so that a player lists it by bank and word range and
// shows its lyrics without the LRC file.
struct Mp3Tags {
    std::string title;
    std::string album;
    std::string artist{kTagArtist};
    std::string lrc_text;  // the lyrics as the LRC file holds them; embedded twice
};

// Title "<bank> <first serial>-<last serial>", album the bank, the lyrics of `lrc_text`.
Mp3Tags RecordingTags(const std::string& bank, int32_t first_serial, int32_t last_serial,
                      std::string lrc_text);

// One timed line of a lyrics text: the stamp in milliseconds and its text.  A line break inside
// a text (a definition may hold one) continues the line before.
struct LyricLine {
    uint32_t ms = 0;
    std::string text;
};
std::vector<LyricLine> TimedLyricLines(std::string_view lrc_text);

// Writes ID3v2.4 tags (TagLib) into an MP3 held in memory, replacing any tags it had: title,
// album, artist, the lyric texts unsynchronised (USLT, one per line) and synchronised (SYLT,
// absolute milliseconds equal to the stamps), all UTF-8.
Status TagMp3(std::string* mp3, const Mp3Tags& tags);
// The same for a file, replaced as a whole.
Status TagMp3File(const std::string& path, const Mp3Tags& tags);

}  // namespace lintora::recording
