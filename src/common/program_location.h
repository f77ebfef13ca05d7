#pragma once

#include <string>

namespace lintora {

// The folder that holds the running program's executable, without a trailing separator; the
// word folder lives beside it.  Empty when the system cannot tell.
std::string ProgramDir();

}  // namespace lintora
