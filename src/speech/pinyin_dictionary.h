#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lintora::speech {

// Where Debian's terra-pinyin word list (package rime-data-terra-pinyin) lives: CC-CEDICT
// based, in traditional characters, with readings of whole words and weights of polyphones.
inline constexpr std::string_view kTerraPinyinPath = "/usr/share/rime-data/terra_pinyin.dict.yaml";

// Words and characters with their most likely reading, as pinyin with tone numbers ("xing2 zou3";
// 5 is the neutral tone, "v" stands for ü).
class PinyinDictionary {
  public:
    // Reads a dictionary in the word list's format: a YAML header up to a line "...", then lines
    // "WORD<TAB>READING[<TAB>WEIGHT%]".  Of several readings of a word the heaviest wins; without
    // weights, the first listed.  False when the file cannot be read or holds no entry.
    bool Load(const std::string& path);
    // Parses the text of such a file.
    void Parse(std::string_view text);

    // The reading of `word` (UTF-8), or empty when it is not listed.
    std::string_view Reading(std::string_view word) const;
    // Characters in the longest word listed.
    size_t longest_word() const { return longest_word_; }
    size_t size() const { return readings_.size(); }

  private:
    struct Entry {
        std::string reading;
        double weight;
    };
    std::unordered_map<std::string, Entry> readings_;
    size_t longest_word_ = 0;
};

// The installed word list, read once on first use; nullptr when it is not installed.
const PinyinDictionary* InstalledPinyinDictionary();

}  // namespace lintora::speech
