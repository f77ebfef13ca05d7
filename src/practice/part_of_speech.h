#pragma once

#include <string>
#include <string_view>

namespace lintora::practice {

// The part of speech a definition starts with ("n. 苹果" → "n", "vt. 接受" → "vt",
// "adj.&adv. 快" → "adj&adv"), lower case; empty when it starts with none.
std::string PartOfSpeech(std::string_view definition);

// The definition without its part of speech and surrounding spaces ("n. 苹果" → "苹果"), so
// that two words meaning the same are recognised whatever their labels.
std::string_view DefinitionMeaning(std::string_view definition);

}  // namespace lintora::practice
