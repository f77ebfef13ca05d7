#pragma once

// Page 0 of a new file.

#include <cstdint>

namespace lintora::jet::writer {

// Writes the header into a zeroed 4096-byte page: signature, Jet 4 version, the RC4-masked
// region (code page, no database key, empty password, sort order 1033, creation date) and the
// unmasked constants Jet stores after it.
void WriteHeaderPage(char* page, uint16_t code_page, double creation_date);

}  // namespace lintora::jet::writer
