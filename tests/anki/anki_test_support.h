#pragma once

// What the Anki tests share: a scratch folder with banks in it, sample words that exercise the
// fields, and the independent package reader (apkg_tool.py, Python's zipfile and sqlite3).

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string>
#include <vector>

#include "anki/deck_export.h"
#include "common/scratch_folder.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_table.h"

namespace lintora::anki::testing {

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command; its standard output goes to *output, the exit status is returned.
inline int RunShell(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline DeckExportOptions Kind(bool audio, bool reverse, std::string voice = "") {
    DeckExportOptions options;
    options.audio = audio;
    options.reverse = reverse;
    options.voice = std::move(voice);
    return options;
}

inline std::string ApkgTool() {
    return "python3 " + Quote(std::string(LINTORA_SOURCE_DIR) + "/tests/anki/apkg_tool.py");
}

// Words that exercise every field: legacy phonetic codes, markup characters, a definition of
// two lines, marks, serials with gaps.
inline std::vector<wordbank::Word> SampleWords() {
    return {
        {3, "apple", "5Apl", "n. 苹果", "0"},
        {7, "AT&T <corp>", "", "美国电话电报公司 & \"AT&T\"", "1"},
        {8, "bear", "bZE", "n. 熊\nv. 忍受", "0"},
        {12, "run", "rQn", "v. 跑", "1"},
    };
}

class AnkiTest : public lintora::testing::ScratchFolderTest {
  protected:
    std::string MakeBank(const std::string& name, const std::vector<wordbank::Word>& words) {
        const std::string path = Path(name + ".wrd");
        EXPECT_TRUE(wordbank::CreateBank(path, words).ok());
        return path;
    }

    // The package as the independent reader sees it; with `media_dir` the MP3s are saved
    // there and decoded.
    QJsonObject Inspect(const std::string& package, const std::string& media_dir = "") {
        std::string json;
        const std::string command = ApkgTool() + " inspect " + Quote(package) +
                                    (media_dir.empty() ? "" : " " + Quote(media_dir));
        EXPECT_EQ(RunShell(command, &json), 0) << command;
        return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    }
};

}  // namespace lintora::anki::testing
