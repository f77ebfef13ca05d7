#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lintora::wordbank {

// One top-level node of the bank tree: a sub-folder of the word folder and the banks in it.
// Names are the file system's bytes, which need not be UTF-8 (folders unpacked from archives
// made on Chinese systems are GBK): files are opened by these bytes, DisplayName shows them.
struct BankFolder {
    std::string name;                // the sub-folder's name (node key and text)
    std::vector<std::string> banks;  // bank node texts, in listing order
};

// Lists the sub-folders directly below `word_dir` (sorted by name) and in each the files that
// match "*.wrd" without regard to case (sorted), as the bank tree shows them.  Banks lying
// directly in the word folder and deeper folders are not listed; a folder without banks is
// listed with none.  An unreadable or missing word folder gives an empty tree.
std::vector<BankFolder> ListBankTree(const std::string& word_dir);

// The node text of a bank file: its name with every exact ".wrd" removed (so "A.WRD" keeps its
// extension, and opening it later looks for "A.WRD.wrd").
std::string BankNodeText(std::string_view file_name);

// True when a file name matches "*.wrd" without regard to case.
bool MatchesBankPattern(std::string_view file_name);

}  // namespace lintora::wordbank
