#include "wordbank/word_list_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/file_attributes.h"
#include "common/file_replace.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_list_csv.h"
#include "wordbank/word_set.h"

namespace lintora::wordbank {
namespace {

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

bool IsKvtmlName(std::string_view path) {
    constexpr std::string_view kExtension = ".kvtml";
    if (path.size() < kExtension.size()) return false;
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

Status ReadWordListFile(const std::string& path, const KvtmlLanguages& languages,
                        std::vector<Word>* words) {
    words->clear();
    std::string bytes;
    LINTORA_RETURN_IF_ERROR(ReadWholeFile(path, &bytes));
    if (IsKvtmlName(path) || LooksLikeXml(bytes)) {
        return ParseKvtml(bytes, FileName(path), languages, words);
    }
    if (!languages.word.empty() || !languages.definition.empty()) {
        return Status::InvalidArgument(FileName(path) +
                                       ": languages can be chosen only for KVTML lists");
    }
    return ParseWordList(bytes, FileName(path), words);
}

Status ReadWholeBank(const std::string& bank, std::vector<Word>* words) {
    WordSet set;
    LINTORA_RETURN_IF_ERROR(set.Open(WholeBankQuery(), ConnectionString(bank)));
    words->assign(static_cast<size_t>(set.RecordCount()), Word{});
    for (int32_t i = 0; i < set.RecordCount(); ++i) {
        LINTORA_RETURN_IF_ERROR(set.WordAt(i, &(*words)[static_cast<size_t>(i)]));
    }
    return Status::Ok();
}

Status ExportBankToList(const std::string& bank, const std::string& list) {
    std::vector<Word> words;
    LINTORA_RETURN_IF_ERROR(ReadWholeBank(bank, &words));
    std::string contents;
    if (IsKvtmlName(list)) {
        LINTORA_RETURN_IF_ERROR(
            FormatKvtml(words, std::filesystem::path(bank).stem().string(), &contents));
    } else {
        contents = FormatWordListCsv(words);
    }
    return ReplaceFile(list, contents);
}

}  // namespace lintora::wordbank
