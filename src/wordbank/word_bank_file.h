#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"

namespace lintora::wordbank {

// The marker byte at offset 1 of a bank file: 0 while the bank is closed (how banks are stored
// and distributed), 1 while the program has it open.
inline constexpr uint8_t kMarkerClosed = 0;
inline constexpr uint8_t kMarkerOpen = 1;

// Writes the marker byte in place.  Never creates a file; nothing else in the file changes.
Status WriteMarker(const std::string& path, uint8_t value);

// The connection text for a bank: "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";".
std::string ConnectionString(const std::string& bank_path);
// The bank path named by a connection text; empty when the text names none.
std::string BankPathFromConnection(std::string_view connection);

// Path of a bank: word folder + "/" + folder + "/" + bank + ".wrd".
std::string BankPath(const std::string& word_dir, const std::string& folder,
                     const std::string& bank);

// The query texts.
std::string WholeBankQuery();
std::string RangeQuery(int32_t start, int32_t end);
std::string NewWordRangeQuery(int32_t start, int32_t end, std::string_view flag = "1");

}  // namespace lintora::wordbank
