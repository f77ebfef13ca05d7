// Spaced review: today's due query over a 10,000-word bank with 10,000 review rows, opening
// the store with its check, and one grade including its transaction, on a real SQLite file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "review/bank_review.h"
#include "review/review_store.h"

namespace {

namespace fs = std::filesystem;
using lintora::review::Grade;
using lintora::review::ReviewStore;

constexpr int32_t kWords = 10000;
constexpr int64_t kStart = 1767254400;  // 2026-01-01T08:00:00Z

struct Fixture {
    fs::path dir = fs::temp_directory_path() / ("lintora-review-bench-" + std::to_string(getpid()));
    std::unique_ptr<ReviewStore> store;
    int64_t bank = 0;

    Fixture() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        ReviewStore::Open((dir / "review.sqlite").string(), &store);
        store->FindBank({"/bench.wrd", "bench"}, &bank);
        // One review per word, spread over a month, so due dates spread over months.
        for (int32_t serial = 1; serial <= kWords; ++serial) {
            store->Grade(bank, serial, static_cast<Grade>(1 + serial % 4),
                         kStart + int64_t{serial % 30} * 86400 + serial);
        }
    }
    ~Fixture() {
        store.reset();
        fs::remove_all(dir);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_DueQuery10000(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<lintora::review::DueCard> due;
    for (auto _ : state) {
        f.store->DueThrough(f.bank, kStart / 86400 + 60, &due);
        benchmark::DoNotOptimize(due.data());
    }
    state.counters["due"] = static_cast<double>(due.size());
}
BENCHMARK(BM_DueQuery10000)->Unit(benchmark::kMillisecond);

// The whole list the review dialog and record --due start from: due words matched to the
// bank's words, then the new words of the selection (none left here).
void BM_TodaysReview10000(benchmark::State& state) {
    Fixture& f = Shared();
    lintora::review::BankReview bank;
    bank.bank = f.bank;
    for (int32_t serial = 1; serial <= kWords; ++serial) {
        bank.words.push_back({serial, "word" + std::to_string(serial), "", "释义", "0"});
    }
    std::vector<lintora::review::DueWord> due;
    for (auto _ : state) {
        lintora::review::TodaysReview(*f.store, bank, bank.words, kStart + 60 * 86400, 20, &due);
        benchmark::DoNotOptimize(due.data());
    }
    state.counters["due"] = static_cast<double>(due.size());
}
BENCHMARK(BM_TodaysReview10000)->Unit(benchmark::kMillisecond);

// Every open checks the whole store (PRAGMA quick_check) before writing to it.
void BM_OpenWithCheck10000(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string path = (f.dir / "review.sqlite").string();
    for (auto _ : state) {
        std::unique_ptr<ReviewStore> store;
        ReviewStore::Open(path, &store);
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_OpenWithCheck10000)->Unit(benchmark::kMillisecond);

void BM_GradeWithTransaction(benchmark::State& state) {
    Fixture& f = Shared();
    int64_t at = kStart + 400 * 86400;
    int32_t serial = 1;
    for (auto _ : state) {
        f.store->Grade(f.bank, serial, Grade::kGood, at);
        serial = serial % kWords + 1;
        at += 60;
    }
}
BENCHMARK(BM_GradeWithTransaction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
