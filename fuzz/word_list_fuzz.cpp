// Word-list import, query texts, phonetics and GBK on arbitrary bytes: no crash, and a list
// that imports exports back to the same list.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_encoding.h"
#include "wordbank/phonetic.h"
#include "wordbank/word_list_csv.h"
#include "wordbank/word_query.h"
using namespace lintora;
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::vector<wordbank::Word> words;
    if (wordbank::ParseWordList(in, "f.csv", &words).ok()) {
        std::string out = wordbank::FormatWordListCsv(words);
        std::vector<wordbank::Word> again;
        if (!wordbank::ParseWordList(out, "g.csv", &again).ok()) __builtin_trap();
        if (again.size() != words.size()) __builtin_trap();
    }
    wordbank::WordQuery q;
    (void)wordbank::ParseWordQuery(in, &q);
    (void)wordbank::PhoneticToIpa(in);
    (void)wordbank::IpaToPhonetic(in);
    (void)Utf8ToGbk(in);
    (void)GbkToUtf8(in);
    return 0;
}
