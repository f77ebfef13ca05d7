/*
 * Routes word-list reading and writing through one extension table of reader and writer functions,
 * and exports a whole bank to a list. ReadWordListFile loads the file's bytes and hands them to
 * the reader the path's extension picks, while the text reader still sends XML content to the
 * KVTML parser whatever the name. ExportBankToList reads every word of a bank through a WordSet,
 * formats them with the writer the list's extension picks, and only then replaces the list file. A
 * name matching no extension falls to the first table entry, CSV.
 */
#include "wordbank/word_list_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/file_attributes.h"
#include "common/file_replace.h"
#include "wordbank/word_bank_file.h"
#include "wordbank/word_list_csv.h"
#include "wordbank/word_list_kde_text.h"
#include "wordbank/word_set.h"

namespace lintora::wordbank {
namespace {

// Only the last path component reaches messages, so an error names "english.csv" and not the full
// path.
std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Reads a list's bytes; `name` is the file name for messages.
using ListReader = Status (*)(std::string_view bytes, const std::string& name,
                              const WordListOptions& options, WordList* list);
// Writes a bank's words (serial order) as a list titled `title`; *note as ExportBankToList.
using ListWriter = Status (*)(const std::vector<Word>& words, const std::string& title,
                              std::string* bytes, std::string* note);

Status ReadKvtmlList(std::string_view bytes, const std::string& name,
                     const WordListOptions& options, WordList* list) {
    return ParseKvtml(bytes, name, options.languages, list);
}

// Delimited text in any of its forms, or KVTML whatever the name says when the content is XML.
Status ReadTextList(std::string_view bytes, const std::string& name,
                    const WordListOptions& options, WordList* list) {
    // Content decides before the name: a .csv, .txt or .tsv file that holds XML is parsed as
    // KVTML, and the language options then apply to it.
    if (LooksLikeXml(bytes)) return ReadKvtmlList(bytes, name, options, list);
    // A delimited text list declares no languages to pick from, so a chosen language is refused
    // rather than silently ignored.
    if (!options.languages.word.empty() || !options.languages.definition.empty()) {
        return Status::InvalidArgument(name + ": languages can be chosen only for KVTML lists");
    }
    // Text forms have no empty entries to count, so the count is zero.
    list->empty_entries = 0;
    return ParseWordList(bytes, name, &list->words);
}

Status WriteKvtmlList(const std::vector<Word>& words, const std::string& title,
                      std::string* bytes, std::string*) {
    return FormatKvtml(words, title, bytes);
}

Status WriteCsvList(const std::vector<Word>& words, const std::string&, std::string* bytes,
                    std::string*) {
    *bytes = FormatWordListCsv(words);
    return Status::Ok();
}

Status WriteKdeTextList(const std::vector<Word>& words, const std::string& title,
                        std::string* bytes, std::string* note) {
    int32_t flattened = 0;
    *bytes = FormatKdeTextList(words, title, &flattened);
    // The count is of words, not fields: a word whose word and definition both held tabs adds one.
    // A null note is allowed and skips the message.
    if (flattened > 0 && note) {
        *note = std::to_string(flattened) + (flattened == 1 ? " word" : " words") +
                " had tabs or line breaks, written as spaces (a text list holds one line a word)";
    }
    return Status::Ok();
}

struct ListFormat {
    std::string_view extension;
    ListReader read;
    ListWriter write;
};

// The formats by extension.  A name that ends in none of them is read as ReadTextList reads it
// and written as CSV, the first entry.
constexpr ListFormat kFormats[] = {
    {".csv", ReadTextList, WriteCsvList},
    {".kvtml", ReadKvtmlList, WriteKvtmlList},
    {".txt", ReadTextList, WriteKdeTextList},
    {".tsv", ReadTextList, WriteKdeTextList},
};

// The first entry whose extension ends the path wins; the match ignores case, so "LIST.TXT" is
// read and written as the trainers' text form.
const ListFormat& FormatFor(std::string_view path) {
    for (const ListFormat& format : kFormats) {
        if (HasExtension(path, format.extension)) return format;
    }
    return kFormats[0];
}

}  // namespace

// Each char is cast to unsigned char before std::tolower, since tolower on a negative char value
// is undefined. An empty extension matches every path.
bool HasExtension(std::string_view path, std::string_view extension) {
    if (path.size() < extension.size()) return false;
    const std::string_view tail = path.substr(path.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

bool IsKvtmlName(std::string_view path) {
    return HasExtension(path, ".kvtml");
}

// Returned in table order, so ".csv" comes first.
std::vector<std::string_view> ReadableListExtensions() {
    std::vector<std::string_view> extensions;
    for (const ListFormat& format : kFormats) extensions.push_back(format.extension);
    return extensions;
}

Status ReadWordListFile(const std::string& path, const WordListOptions& options,
                        WordList* list) {
    *list = WordList{};
    std::string bytes;
    LINTORA_RETURN_IF_ERROR(ReadWholeFile(path, &bytes));
    return FormatFor(path).read(bytes, FileName(path), options, list);
}

Status ReadWholeBank(const std::string& bank, std::vector<Word>* words) {
    WordSet set;
    LINTORA_RETURN_IF_ERROR(set.Open(WholeBankQuery(), ConnectionString(bank)));
    // The vector is sized to the record count and each slot filled in place; if WordAt fails part
    // way, the later slots stay default Words.
    words->assign(static_cast<size_t>(set.RecordCount()), Word{});
    for (int32_t i = 0; i < set.RecordCount(); ++i) {
        LINTORA_RETURN_IF_ERROR(set.WordAt(i, &(*words)[static_cast<size_t>(i)]));
    }
    return Status::Ok();
}

Status ExportBankToList(const std::string& bank, const std::string& list, std::string* note) {
    const InputFile input(bank);  // a list written over its own bank would destroy it
    if (note) note->clear();
    std::vector<Word> words;
    LINTORA_RETURN_IF_ERROR(ReadWholeBank(bank, &words));
    std::string contents;
    // The title is the bank's file name without its extension: a bank at "/data/english.db" gives
    // a list titled "english".
    LINTORA_RETURN_IF_ERROR(FormatFor(list).write(
        words, std::filesystem::path(bank).stem().string(), &contents, note));
    // The file is touched only after formatting succeeded, so a formatting error leaves any
    // existing list as it was.
    return ReplaceFile(list, contents);
}

}  // namespace lintora::wordbank
