// Word-card export and word-list speed.  Targets: 200 large cards into an empty folder at
// >= 1000 cards per second (median <= 200 ms), within 1.5x of the bare render + encode + write
// cost of the same cards; a 10,000-word list in <= 50 ms; 1,000 printable cards with backs
// into one PDF well inside 2 s (the whole command, start-up included, must stay under 2 s).

#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "cards/card_export.h"
#include "cards/card_pdf.h"
#include "cards/card_renderer.h"
#include "export/word_list_file.h"
#include "wordbank/word_bank_file.h"

namespace {

namespace fs = std::filesystem;
using namespace lintora;

// Words like the sample banks': short headwords, legacy phonetic codes, one- to three-line
// Chinese definitions.
std::vector<wordbank::Word> SampleWords(int count) {
    static const char* const kDefinitions[] = {
        "n. 苹果；苹果树",
        "vt. 放弃，抛弃；遗弃；使屈从；沉溺于，陷入 n. 放任，狂热",
        "adj. 美丽的，漂亮的；出色的",
        "n. 图书馆；藏书楼；丛书，文库",
    };
    static const char* const kPhonetics[] = {"5Apl", "E5bAndEn", "5bju:tEful", "5laibrEri"};
    std::vector<wordbank::Word> words;
    for (int i = 0; i < count; ++i) {
        words.push_back(
            {i + 1, "word" + std::to_string(i + 1), kPhonetics[i % 4], kDefinitions[i % 4], "0"});
    }
    return words;
}

wordbank::WordSet OpenWords(int count) {
    wordbank::WordSet set;
    set.Open(wordbank::WholeBankQuery(),
             std::make_shared<wordbank::MemoryWordTable>(SampleWords(count)));
    return set;
}

fs::path EmptyFolder(const char* name) {
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("lintora_bench_") + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The export pass as the dialog runs it: own cursor, one DIB, atomic replace per card.
void BM_LargeCardPass(benchmark::State& state) {
    cards::EnsureGuiApplication();
    const wordbank::WordSet set = OpenWords(200);
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = EmptyFolder("pass");
        state.ResumeTiming();
        const cards::CardPassResult r = cards::xue1(set, 200, dir.string());
        if (r.written != 200) state.SkipWithError(r.first_error.ToString().c_str());
    }
    fs::remove_all(EmptyFolder("pass"));
    state.counters["cards/s"] =
        benchmark::Counter(200.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LargeCardPass)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The floor: the same cards rendered, encoded and written with a plain file write.
void BM_LargeCardsBare(benchmark::State& state) {
    cards::EnsureGuiApplication();
    const std::vector<wordbank::Word> words = SampleWords(200);
    cards::CardRenderer renderer(cards::CardSize::kLarge);
    cards::cDIBSection dib;
    tjhandle tj = tjInitCompress();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = EmptyFolder("bare");
        state.ResumeTiming();
        for (const wordbank::Word& w : words) {
            const cards::CardText text = cards::CardTextFor(w);
            renderer.Render(text, &dib);
            unsigned char* jpeg = nullptr;
            unsigned long size = 0;
            tjCompress2(tj, dib.DIBSectionBitsPtr(), dib.Width(), dib.BytesPerScanLine(),
                        dib.Height(), TJPF_BGR, &jpeg, &size, TJSAMP_420, 90, TJFLAG_BOTTOMUP);
            FILE* f = std::fopen((dir / cards::CardFileName(text.serial)).c_str(), "wb");
            std::fwrite(jpeg, 1, size, f);
            std::fclose(f);
            tjFree(jpeg);
        }
    }
    tjDestroy(tj);
    fs::remove_all(EmptyFolder("bare"));
    state.counters["cards/s"] =
        benchmark::Counter(200.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LargeCardsBare)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The whole selection of 1,000 words printed with backs: 100 sheets of fronts, 100 of backs.
void BM_PrintCardPdf1000WithBacks(benchmark::State& state) {
    cards::EnsureGuiApplication();
    const wordbank::WordSet set = OpenWords(1000);
    const fs::path dir = EmptyFolder("pdf");
    const std::string path = (dir / "cards.pdf").string();
    for (auto _ : state) {
        const Status s = cards::WriteCardPdf(set, {cards::PaperSize::kA4, 10, true}, path);
        if (!s.ok()) state.SkipWithError(s.ToString().c_str());
    }
    fs::remove_all(dir);
    state.counters["cards/s"] =
        benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintCardPdf1000WithBacks)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

void BM_WordList10000(benchmark::State& state) {
    const wordbank::WordSet set = OpenWords(10000);
    const fs::path dir = EmptyFolder("words");
    const std::string path = exporting::WordListPath((dir / "list").string());
    for (auto _ : state) {
        std::string gbk;
        exporting::WordListBytes(set, &gbk);
        const Status s = exporting::WriteWordList(path, gbk);
        if (!s.ok()) state.SkipWithError(s.ToString().c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_WordList10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
