/*
 * Builds the tags for a saved recording and writes them with TagLib into an MP3 held in memory.
 * TimedLyricLines splits the LRC text at CR LF and keeps the lines that start with a stamp;
 * unstamped lines after the first stamp are joined to the text before them. TagMp3 turns those
 * lines into one unsynchronised and one synchronised lyrics frame beside the title, album and
 * artist. It then saves an ID3v2.4 tag and copies the stream's bytes back into the caller's
 * string. TagMp3File does the same through a whole-file read and replace.
 */
#include "recording/mp3_tags.h"

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/unsynchronizedlyricsframe.h>

#include <charconv>

#include "common/file_attributes.h"
#include "common/file_replace.h"

namespace lintora::recording {
namespace {

// ISO 639-2 code of the lyrics' language: the definitions are Chinese.
constexpr char kLyricsLanguage[] = "chi";

TagLib::String Utf8(std::string_view text) {
    return TagLib::String(std::string(text), TagLib::String::UTF8);
}

// Reads "[mm:ss.xx]" (the fraction optional, one to three digits) at the start of `line`.
bool ParseStamp(std::string_view line, uint32_t* ms, size_t* length) {
    // Example: "[01:02.5]word" gives 1 minute, 2 seconds and a fraction padded to 500, so 62500 ms
    // and a length of 9. Header tags such as "[ti:…]" fail because their minutes part is not a
    // number.
    if (line.size() < 2 || line[0] != '[') return false;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    const std::string_view stamp = line.substr(1, close - 1);
    const size_t colon = stamp.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view minutes_text = stamp.substr(0, colon);
    std::string_view seconds_text = stamp.substr(colon + 1);
    std::string_view fraction_text;
    if (const size_t dot = seconds_text.find('.'); dot != std::string_view::npos) {
        fraction_text = seconds_text.substr(dot + 1);
        seconds_text = seconds_text.substr(0, dot);
    }
    auto number = [](std::string_view text, uint32_t* value) {
        if (text.empty()) return false;
        // from_chars takes no sign or spaces, and the whole part must be consumed, so "1x" is
        // refused.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
        return ec == std::errc() && end == text.data() + text.size();
    };
    uint32_t minutes = 0, seconds = 0, fraction = 0;
    if (!number(minutes_text, &minutes) || !number(seconds_text, &seconds)) return false;
    if (!fraction_text.empty()) {
        if (fraction_text.size() > 3 || !number(fraction_text, &fraction)) return false;
        // Pads the fraction to milliseconds: "5" becomes 500, "50" becomes 500, "050" becomes 50.
        for (size_t digits = fraction_text.size(); digits < 3; ++digits) fraction *= 10;
    }
    *ms = (minutes * 60 + seconds) * 1000 + fraction;
    *length = close + 1;
    return true;
}

}  // namespace

Mp3Tags RecordingTags(const std::string& bank, int32_t first_serial, int32_t last_serial,
                      std::string lrc_text) {
    Mp3Tags tags;
    // Example: bank "B" with serials 1 and 40 gives the title "B 1-40".
    tags.title = bank + " " + std::to_string(first_serial) + "-" + std::to_string(last_serial);
    tags.album = bank;
    tags.lrc_text = std::move(lrc_text);
    return tags;
}

std::vector<LyricLine> TimedLyricLines(std::string_view lrc_text) {
    std::vector<LyricLine> lines;
    size_t at = 0;
    // Using <= keeps the last piece, even an empty one after a final CR LF; empty input yields no
    // lines.
    while (at <= lrc_text.size()) {
        size_t end = lrc_text.find("\r\n", at);
        if (end == std::string_view::npos) end = lrc_text.size();
        const std::string_view line = lrc_text.substr(at, end - at);
        uint32_t ms = 0;
        size_t stamp_length = 0;
        if (ParseStamp(line, &ms, &stamp_length)) {
            lines.push_back({ms, std::string(line.substr(stamp_length))});
        } else if (!lines.empty()) {
            // Header lines come before the first stamp; later lines continue a text.
            lines.back().text += "\n";
            lines.back().text += line;
        }
        // Skips the two-byte separator; after the last piece this passes the end and stops the
        // loop.
        at = end + 2;
    }
    return lines;
}

Status TagMp3(std::string* mp3, const Mp3Tags& tags) {
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(mp3->data(), static_cast<unsigned int>(mp3->size())));
    // Passing false skips reading audio properties, which tagging does not use.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid()) return Status::Corruption("tags: not an MP3 stream");
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    tag->setTitle(Utf8(tags.title));
    tag->setAlbum(Utf8(tags.album));
    tag->setArtist(Utf8(tags.artist));

    const std::vector<LyricLine> lines = TimedLyricLines(tags.lrc_text);
    std::string plain;
    TagLib::ID3v2::SynchronizedLyricsFrame::SynchedTextList synched;
    for (const LyricLine& line : lines) {
        if (!plain.empty()) plain += "\n";
        plain += line.text;
        synched.append({line.ms, Utf8(line.text)});
    }
    // The tag takes ownership of each frame passed to addFrame.
    auto* unsynched = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
    unsynched->setLanguage(kLyricsLanguage);
    unsynched->setText(Utf8(plain));
    tag->addFrame(unsynched);
    auto* synchronized = new TagLib::ID3v2::SynchronizedLyricsFrame(TagLib::String::UTF8);
    synchronized->setLanguage(kLyricsLanguage);
    synchronized->setTimestampFormat(TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds);
    synchronized->setType(TagLib::ID3v2::SynchronizedLyricsFrame::Lyrics);
    synchronized->setSynchedText(synched);
    tag->addFrame(synchronized);

    // StripOthers drops any other tag kinds, such as ID3v1 or APE, so only the ID3v2.4 tag
    // remains.
    if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4)) {
        return Status::IOError("tags: TagLib could not write the ID3v2 tag");
    }
    const TagLib::ByteVector* bytes = stream.data();
    mp3->assign(bytes->data(), bytes->size());
    return Status::Ok();
}

Status TagMp3File(const std::string& path, const Mp3Tags& tags) {
    std::string mp3;
    LINTORA_RETURN_IF_ERROR(ReadWholeFile(path, &mp3));
    LINTORA_RETURN_IF_ERROR(TagMp3(&mp3, tags));
    return ReplaceFile(path, mp3);
}

}  // namespace lintora::recording
