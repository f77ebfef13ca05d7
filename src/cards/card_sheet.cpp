/*
 * Computes sheet geometry in points. It sets up a two-column grid of 4 or 5 rows inside fixed
 * margins and gives each slot's rectangle, mirrored for backs, and its padded content area. It
 * also places the page-number strip below the cut marks. Paper names are parsed
 * case-insensitively, and SheetCount gives the number of pages a print takes.
 */
#include "cards/card_sheet.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace lintora::cards {
namespace {

// Paper in points: ISO A4 (210 × 297 mm) and US Letter (8.5 × 11 in).
constexpr double kA4Width = 210.0 / 25.4 * 72.0;
// About 595.3 × 841.9 points.
constexpr double kA4Height = 297.0 / 25.4 * 72.0;
constexpr double kLetterWidth = 612.0;
constexpr double kLetterHeight = 792.0;

// About 14 mm beside and 15 mm above and below the grid: room for the cut marks and the page
// number, and more than any printer leaves unprinted.
constexpr double kSideMargin = 40.0;
constexpr double kTopMargin = 42.0;

}  // namespace

// Example: "A4", "a4" and "LETTER" are accepted; any other name gives no value.
std::optional<PaperSize> PaperSizeFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "a4") return PaperSize::kA4;
    if (lower == "letter") return PaperSize::kLetter;
    return std::nullopt;
}

bool IsValidCardsPerPage(int per_page) {
    return per_page == 8 || per_page == 10;
}

SheetLayout::SheetLayout(PaperSize paper, int per_page)
    : page_width_(paper == PaperSize::kA4 ? kA4Width : kLetterWidth),
      page_height_(paper == PaperSize::kA4 ? kA4Height : kLetterHeight),
      columns_(2),
      rows_(per_page == 8 ? 4 : 5) {
    // Example, A4 at 10 per page: width (595.3 − 80) / 2 ≈ 257.6 pt, height (841.9 − 84) / 5 ≈
    // 151.6 pt.
    card_width_ = (page_width_ - 2 * kSideMargin) / columns_;
    card_height_ = (page_height_ - 2 * kTopMargin) / rows_;
    grid_x_ = kSideMargin;
    grid_y_ = kTopMargin;
}

SheetRect SheetLayout::CardRect(int slot, bool back) const {
    const int row = slot / columns_;
    int column = slot % columns_;
    // Only the column is mirrored, within the same row. Example: slot 2 (row 1, left) lands at row
    // 1, right on a back page.
    if (back) column = columns_ - 1 - column;
    return {grid_x_ + column * card_width_, grid_y_ + row * card_height_, card_width_,
            card_height_};
}

SheetRect SheetLayout::GridRect() const {
    return {grid_x_, grid_y_, columns_ * card_width_, rows_ * card_height_};
}

SheetRect SheetLayout::ContentRect(const SheetRect& card) const {
    return {card.x + kPadding, card.y + kPadding, card.width - 2 * kPadding,
            card.height - 2 * kPadding};
}

SheetRect SheetLayout::PageNumberRect() const {
    const SheetRect grid = GridRect();
    // The strip starts 2 pt below the lower cut marks and is 14 pt tall, as wide as the grid.
    const double top = grid.bottom() + kMarkGap + kMarkLength + 2;
    return {grid.x, top, grid.width, 14};
}

int32_t SheetCount(int32_t cards, const PrintOptions& options) {
    if (cards <= 0) return 0;
    // Any count other than 8 counts as 10, the same rule as the constructor's rows.
    const int32_t per_page = options.per_page == 8 ? 8 : 10;
    // Rounds up. Example: 21 cards at 10 per page make 3 front pages, or 6 pages with backs.
    const int32_t fronts = (cards + per_page - 1) / per_page;
    return options.backs ? 2 * fronts : fronts;
}

}  // namespace lintora::cards
