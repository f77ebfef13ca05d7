// Jet engine speed: creating a 10,000-word bank, and reading all of it back, compared with
// mdb-export (an independent reader) on the same file in the same run; marking every word of a
// 1,000-word bank, in place and on a legacy bank whose rows have to move.
//
// Targets: create <= 200 ms; read <= 20 ms median and at least 5x faster than mdb-export.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jet/database.h"

namespace {

using namespace lintora;

jet::TableSchema WordBankSchema() {
    return {"devavozuz",
            {{"序号", jet::ColumnKind::kLong},
             {"单词", jet::ColumnKind::kText, 255},
             {"音标", jet::ColumnKind::kText, 255},
             {"释义", jet::ColumnKind::kMemo},
             {"过滤", jet::ColumnKind::kText, 255}}};
}

// Words shaped like a real bank: short English words, IPA, a Chinese definition that now and
// then runs long.
std::vector<jet::WriterRow> TenThousandWords() {
    std::vector<jet::WriterRow> rows;
    rows.reserve(10000);
    for (int32_t i = 1; i <= 10000; ++i) {
        std::string definition = "n. 词义" + std::to_string(i) + "；v. 使用，应用";
        if (i % 100 == 0) {
            for (int k = 0; k < 40; ++k) definition += "，例句：这是一个较长的释义";
        }
        rows.push_back({i, "word" + std::to_string(i), "ˈwɜːd" + std::to_string(i % 10), definition,
                        i % 7 == 0 ? "1" : "0"});
    }
    return rows;
}

const std::string& BankPath() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() /
                       ("lintora_jet_bench_" + std::to_string(::getpid()) + ".wrd");
        const lintora::Status s = jet::CreateDatabaseFile(
            p.string(), WordBankSchema(), TenThousandWords(), jet::ExistingFile::kReplace);
        if (!s.ok()) {
            std::fprintf(stderr, "cannot create the bench bank: %s\n", s.ToString().c_str());
            std::exit(1);
        }
        return p.string();
    }();
    return path;
}

void BM_CreateWordBank(benchmark::State& state) {
    const std::vector<jet::WriterRow> rows = TenThousandWords();
    const std::string path = BankPath() + ".create";
    for (auto _ : state) {
        const Status s =
            jet::CreateDatabaseFile(path, WordBankSchema(), rows, jet::ExistingFile::kReplace);
        if (!s.ok()) state.SkipWithError(s.ToString().c_str());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_CreateWordBank)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ReadWordBank(benchmark::State& state) {
    const std::string& path = BankPath();
    size_t rows = 0;
    for (auto _ : state) {
        std::unique_ptr<jet::Database> db;
        std::unique_ptr<jet::Table> table;
        Status s = jet::Database::Open(path, jet::Database::Mode::kReadOnly, &db);
        if (s.ok()) s = db->OpenTable("devavozuz", &table);
        rows = 0;
        if (s.ok()) {
            s = table->Scan([&](const jet::Row& row) {
                benchmark::DoNotOptimize(row.values.data());
                ++rows;
                return Status::Ok();
            });
        }
        if (!s.ok()) state.SkipWithError(s.ToString().c_str());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadWordBank)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_MdbExportWordBank(benchmark::State& state) {
    if (std::system("mdb-export --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("mdb-export is not installed");
        return;
    }
    const std::string command = "mdb-export '" + BankPath() + "' devavozuz >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("mdb-export failed");
    }
}
BENCHMARK(BM_MdbExportWordBank)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Marking every word of a 1,000-word bank: flags stored as "0" change in place; NULL flags (as
// legacy banks have them) make each row longer, so rows move once their page is full.  Every
// mark is flushed to the disk before the call returns.
void MarkEveryWord(benchmark::State& state, bool legacy) {
    const std::string path = BankPath() + (legacy ? ".legacy" : ".plain");
    std::vector<jet::WriterRow> rows;
    for (int32_t i = 1; i <= 1000; ++i) {
        rows.push_back({i, "word" + std::to_string(i), "ˈwɜːd", "n. 词义" + std::to_string(i),
                        legacy ? jet::WriterValue() : jet::WriterValue(std::string("0"))});
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<jet::Database> db;
        std::unique_ptr<jet::Table> table;
        std::vector<jet::Row> words;
        Status s = jet::CreateDatabaseFile(path, WordBankSchema(), rows, jet::ExistingFile::kReplace);
        if (s.ok()) s = jet::Database::Open(path, jet::Database::Mode::kReadWrite, &db);
        if (s.ok()) s = db->OpenTable("devavozuz", &table);
        if (s.ok()) s = table->ReadAll(&words);
        state.ResumeTiming();
        for (size_t k = 0; s.ok() && k < words.size(); ++k) {
            s = table->UpdateText(words[k].id, "过滤", "1");
        }
        if (!s.ok()) state.SkipWithError(s.ToString().c_str());
    }
    state.counters["marks"] = 1000;
    std::filesystem::remove(path);
}
void BM_MarkEveryWordInPlace(benchmark::State& state) {
    MarkEveryWord(state, false);
}
BENCHMARK(BM_MarkEveryWordInPlace)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
void BM_MarkEveryWordOfALegacyBank(benchmark::State& state) {
    MarkEveryWord(state, true);
}
BENCHMARK(BM_MarkEveryWordOfALegacyBank)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// Prints as usual and keeps each benchmark's median, for the comparison printed at the end.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;  // milliseconds
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto read = reporter.medians.find("BM_ReadWordBank");
    const auto export_ = reporter.medians.find("BM_MdbExportWordBank");
    if (read != reporter.medians.end() && export_ != reporter.medians.end() && read->second > 0) {
        std::printf(
            "read all rows: %.2f ms median; mdb-export: %.2f ms median; ratio %.1fx "
            "(target >= 5x)\n",
            read->second, export_->second, export_->second / read->second);
    }
    std::filesystem::remove(BankPath());
    benchmark::Shutdown();
    return 0;
}
