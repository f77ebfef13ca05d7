#include "wordbank/word_bank_file.h"

#include <cstdio>

namespace lintora::wordbank {

// Placeholder: replaced by the engine's in-place byte write once it is linked in.
Status WriteMarker(const std::string& path, uint8_t value) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");  // "r+" never creates the file
    if (!f) return Status::IOError(path + ": cannot open for update");
    const bool ok = std::fseek(f, 1, SEEK_SET) == 0 && std::fputc(value, f) != EOF;
    const bool closed = std::fclose(f) == 0;
    return ok && closed ? Status::Ok() : Status::IOError(path + ": marker write failed");
}

}  // namespace lintora::wordbank
