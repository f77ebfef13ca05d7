/*
 * Load reads the whole file, and Parse fills readings_, which maps each word to its reading and
 * weight. Parse skips the header up to "\n..." and splits each line at tabs. The first entry for a
 * word is kept, unless a later one is weighted and heavier or is the same reading with neutral
 * tones. longest_word_ tracks the code points of the longest word, which bounds the lookups in the
 * Mandarin reader. InstalledPinyinDictionary loads the installed list once.
 */
#include "speech/pinyin_dictionary.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace lintora::speech {
namespace {

size_t CountCodePoints(std::string_view text) {
    size_t count = 0;
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx).
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// "90%" → 90; an entry without weight counts as certain, ahead of weighted alternatives only
// when it comes first.
double WeightOf(std::string_view field, bool* given) {
    *given = !field.empty();
    // No weight gives 0, with `given` false.
    if (field.empty()) return 0;
    // strtod stops at the "%": "90%" gives 90; text that does not parse gives 0.
    return std::strtod(std::string(field).c_str(), nullptr);
}

// Whether `reading` is `other` with one or more syllables in the neutral tone (5).
bool NeutralVariant(std::string_view reading, std::string_view other) {
    // Only readings of equal length compare, as "xi5" against "xi1".
    if (reading.size() != other.size()) return false;
    bool neutral = false;
    for (size_t i = 0; i < reading.size(); ++i) {
        if (reading[i] == other[i]) continue;
        // A differing character must be a '5' that ends a syllable. In "dong1 xi5" against "dong1
        // xi1" only index 8 differs, and it holds a final '5', so the result is true.
        const bool tone = (i + 1 == reading.size() || reading[i + 1] == ' ') && reading[i] == '5';
        if (!tone) return false;
        neutral = true;
    }
    return neutral;
}

}  // namespace

bool PinyinDictionary::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::stringstream text;
    text << file.rdbuf();
    Parse(text.str());
    // A file that reads but holds no entry counts as a failure.
    return !readings_.empty();
}

void PinyinDictionary::Parse(std::string_view text) {
    // The entries begin after the header's end marker.
    const size_t end_of_header = text.find("\n...");
    // Skips the four bytes "\n..."; the rest of that line is then parsed as an empty line. Without
    // the marker the whole text is read as entries.
    if (end_of_header != std::string_view::npos) text.remove_prefix(end_of_header + 4);
    while (!text.empty()) {
        const size_t line_end = text.find('\n');
        std::string_view line = text.substr(0, line_end);
        text.remove_prefix(line_end == std::string_view::npos ? text.size() : line_end + 1);
        // Lines ending in CRLF parse like LF lines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const size_t tab = line.find('\t');
        // Lines without a tab, or with an empty word, are skipped.
        if (tab == std::string_view::npos || tab == 0) continue;
        const std::string_view word = line.substr(0, tab);
        std::string_view rest = line.substr(tab + 1);
        const size_t second_tab = rest.find('\t');
        const std::string_view reading = rest.substr(0, second_tab);
        const std::string_view weight_field =
            second_tab == std::string_view::npos ? std::string_view() : rest.substr(second_tab + 1);
        if (reading.empty()) continue;
        bool weighted = false;
        const double weight = WeightOf(weight_field, &weighted);
        auto [it, inserted] =
            readings_.try_emplace(std::string(word), Entry{std::string(reading), weight});
        // Ties keep the earlier entry. An unweighted entry has weight 0, so any later entry with a
        // positive weight replaces it.
        if (!inserted && weighted && weight > it->second.weight) {
            it->second = Entry{std::string(reading), weight};
        } else if (!inserted && !weighted && NeutralVariant(reading, it->second.reading)) {
            // 东西 dong1 xi5 (a thing) over dong1 xi1 (east and west), 头发 tou2 fa5: a word
            // listed with and without its neutral tone is usually said with it.
            it->second.reading = std::string(reading);
        }
        // Only newly inserted words can raise the longest length.
        if (inserted) longest_word_ = std::max(longest_word_, CountCodePoints(word));
    }
}

std::string_view PinyinDictionary::Reading(std::string_view word) const {
    const auto it = readings_.find(std::string(word));
    return it == readings_.end() ? std::string_view() : std::string_view(it->second.reading);
}

const PinyinDictionary* InstalledPinyinDictionary() {
    // Loading is tried once; a missing or empty list is remembered as nullptr.
    static const PinyinDictionary* const installed = []() -> const PinyinDictionary* {
        static PinyinDictionary dictionary;
        return dictionary.Load(std::string(kTerraPinyinPath)) ? &dictionary : nullptr;
    }();
    return installed;
}

}  // namespace lintora::speech
