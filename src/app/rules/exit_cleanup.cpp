#include "app/rules/exit_cleanup.h"

#include <filesystem>
#include <system_error>

#include "wordbank/word_bank_file.h"

namespace lintora::app {

void RunExitCleanup(wordbank::StudyState& state, const std::string& sys_dir,
                    const std::function<void()>& close_recorder) {
    if (close_recorder) close_recorder();
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(sys_dir) / kScratchWav, ignored);
    std::filesystem::remove(std::filesystem::path(sys_dir) / kScratchMp3, ignored);
    state.gWordSet.Close();
    // Before any bank was opened the path is empty: there is nothing to write back.
    if (!state.mBankFile.empty()) {
        (void)wordbank::WriteMarker(state.mBankFile, wordbank::kMarkerClosed);
    }
}

}  // namespace lintora::app
