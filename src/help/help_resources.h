#pragma once

namespace lintora::help {

// Registers the tips pictures and the help page, which live in this static library's resource
// table (a static library's resources are not registered by themselves).
void InitHelpResources();

}  // namespace lintora::help
