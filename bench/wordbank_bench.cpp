// The word store on a 10,000-word bank: open + whole-bank query + reading every word, a range
// query, importing a 10,000-word list (CSV and KVTML), reading one in UTF-8 and in GBK, and
// exporting one as KVTML.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_encoding.h"
#include "wordbank/bank_writer.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_list_csv.h"
#include "wordbank/word_list_kvtml.h"
#include "wordbank/word_set.h"

namespace lintora::wordbank {
namespace {

// The bank size that every benchmark here uses.
constexpr int kWords = 10000;

// Serials run from 1 to 10000. Every seventh word (7, 14, ...) is flagged "1", and each definition
// ends with its serial, so no two definitions are equal.
std::vector<Word> TenThousandWords() {
    std::vector<Word> words;
    words.reserve(kWords);
    for (int i = 1; i <= kWords; ++i) {
        words.push_back({i, "word" + std::to_string(i), "5w\\:d",
                         "n. 单词；字；话语；消息 " + std::to_string(i), i % 7 == 0 ? "1" : "0"});
    }
    return words;
}

const std::string& BankPathForBench() {
    // Written once, on first use, with replace so a file left from an earlier run is overwritten.
    // The process aborts on failure, since no benchmark has anything to read without the bank.
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "lintora-bench-10000.wrd";
        const Status s = CreateBank(p.string(), TenThousandWords(), /*replace=*/true);
        if (!s.ok()) std::abort();
        return p.string();
    }();
    return path;
}

void BM_OpenWholeBankAndReadAllWords(benchmark::State& state) {
    // The connection string is built outside the loop, so each iteration times only opening,
    // querying and reading.
    const std::string connection = ConnectionString(BankPathForBench());
    for (auto _ : state) {
        WordSet set;
        if (!set.Open(WholeBankQuery(), connection).ok()) state.SkipWithError("open failed");
        Word w;
        size_t bytes = 0;
        // Every record is read by index and the lengths are summed; DoNotOptimize on the sum keeps
        // the reads from being dropped.
        for (int32_t i = 0; i < set.RecordCount(); ++i) {
            set.WordAt(i, &w);
            bytes += w.word.size() + w.definition.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_OpenWholeBankAndReadAllWords)->Unit(benchmark::kMillisecond);

void BM_RangeQuery(benchmark::State& state) {
    const std::string connection = ConnectionString(BankPathForBench());
    for (auto _ : state) {
        WordSet set;
        // Only the RangeQuery(5000, 5100) slice is opened, and RecordCount is kept alive so
        // opening it is the measured work.
        if (!set.Open(RangeQuery(5000, 5100), connection).ok()) state.SkipWithError("failed");
        benchmark::DoNotOptimize(set.RecordCount());
    }
}
BENCHMARK(BM_RangeQuery)->Unit(benchmark::kMillisecond);

void BM_Import10000Words(benchmark::State& state) {
    // The CSV text is formatted once, so each iteration times parsing plus writing a bank.
    const std::string csv = FormatWordListCsv(TenThousandWords());
    const auto path = std::filesystem::temp_directory_path() / "lintora-bench-import.wrd";
    for (auto _ : state) {
        std::vector<Word> words;
        if (!ParseWordList(csv, "bench.csv", &words).ok()) state.SkipWithError("parse failed");
        // Each iteration rewrites the same file with replace, and the file is removed after the
        // loop.
        if (!CreateBank(path.string(), words, true).ok()) state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Import10000Words)->Unit(benchmark::kMillisecond);

// Reading a list without writing the bank: the text as one Chinese spreadsheet saves it, in UTF-8
// and in GBK (each line is read both ways there).
std::string ChineseList() {
    // A header row, then CRLF lines with an empty phonetic column, for example "word1,,n.
    // 单词；字；话语；消息 1\r\n".
    std::string csv = "单词,音标,释义\r\n";
    for (int i = 1; i <= kWords; ++i) {
        csv += "word" + std::to_string(i) + ",,n. 单词；字；话语；消息 " + std::to_string(i) + "\r\n";
    }
    return csv;
}

void BM_ParseUtf8List10000Words(benchmark::State& state) {
    const std::string csv = ChineseList();
    for (auto _ : state) {
        std::vector<Word> words;
        if (!ParseWordList(csv, "bench.csv", &words).ok()) state.SkipWithError("parse failed");
    }
}
BENCHMARK(BM_ParseUtf8List10000Words)->Unit(benchmark::kMillisecond);

void BM_ParseGbkList10000Words(benchmark::State& state) {
    // The text is converted to GBK once, so the loop times only ParseWordList on it.
    const std::string csv = Utf8ToGbk(ChineseList());
    for (auto _ : state) {
        std::vector<Word> words;
        if (!ParseWordList(csv, "bench.csv", &words).ok()) state.SkipWithError("parse failed");
    }
}
BENCHMARK(BM_ParseGbkList10000Words)->Unit(benchmark::kMillisecond);

void BM_ImportKvtml10000Words(benchmark::State& state) {
    std::string xml;
    // The KVTML text is built once from the same words; the process aborts on failure, as there
    // would be nothing to import.
    if (!FormatKvtml(TenThousandWords(), "bench", &xml).ok()) std::abort();
    const auto path = std::filesystem::temp_directory_path() / "lintora-bench-kvtml.wrd";
    for (auto _ : state) {
        WordList list;
        // The empty braces pass default options.
        if (!ParseKvtml(xml, "bench.kvtml", {}, &list).ok()) state.SkipWithError("parse failed");
        if (!CreateBank(path.string(), list.words, true).ok()) state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportKvtml10000Words)->Unit(benchmark::kMillisecond);

void BM_FormatKvtml10000Words(benchmark::State& state) {
    const std::vector<Word> words = TenThousandWords();
    for (auto _ : state) {
        std::string xml;
        if (!FormatKvtml(words, "bench", &xml).ok()) state.SkipWithError("format failed");
        // Passing the buffer to DoNotOptimize keeps the formatted text from being discarded.
        benchmark::DoNotOptimize(xml.data());
    }
}
BENCHMARK(BM_FormatKvtml10000Words)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lintora::wordbank

BENCHMARK_MAIN();
