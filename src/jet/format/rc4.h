#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lintora::jet {

// XORs data with the RC4 keystream of key.  Masking and unmasking are the same call; the
// header region and encoded pages use it.
void Rc4Apply(std::span<const uint8_t> key, std::span<uint8_t> data);

}  // namespace lintora::jet
