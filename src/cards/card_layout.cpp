#include "cards/card_layout.h"

#include <string>

namespace lintora::cards {

std::vector<PlacedCharacter> LayoutDefinition(std::u32string_view definition,
                                              const std::function<double(char32_t)>& advance,
                                              const CardLayout& layout) {
    std::vector<PlacedCharacter> placed;
    double x = layout.definition_x;
    double y = layout.definition_y;
    int wraps = 0;
    for (size_t k = 0; k < definition.size(); ++k) {
        placed.push_back({k, x, y});
        x += advance(definition[k]);
        if (x > layout.wrap_limit) {
            x = layout.definition_x;
            y += layout.line_step;
            if (++wraps == kMaxDefinitionLines) break;
        }
    }
    return placed;
}

std::string CardFileName(std::string_view serial) {
    const std::string padded = "0000" + std::string(serial);
    return padded.substr(padded.size() - 4) + ".jpg";
}

}  // namespace lintora::cards
