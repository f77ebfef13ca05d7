#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lintora::cards {

// Paper for printed cards.
enum class PaperSize { kA4, kLetter };

// How printed cards are laid out: the paper, how many cards share a sheet (8 or 10, two
// columns), and whether every sheet of fronts is followed by a sheet of backs.
struct PrintOptions {
    PaperSize paper = PaperSize::kA4;
    int per_page = 10;
    bool backs = false;
};

// "a4" / "letter" (any case); nothing for other texts.
std::optional<PaperSize> PaperSizeFromName(std::string_view name);
// True for the card counts a sheet can hold.
bool IsValidCardsPerPage(int per_page);

// A rectangle in points (1/72 inch) from the sheet's top-left corner.
struct SheetRect {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// Where things go on a sheet of cards.  The cards touch, so one cut separates two of them; the
// grid is centred between margins wide enough for any printer, and the cut marks and the page
// number stay in those margins.
class SheetLayout {
  public:
    SheetLayout(PaperSize paper, int per_page);

    double page_width() const { return page_width_; }
    double page_height() const { return page_height_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int per_page() const { return columns_ * rows_; }

    // The card in `slot` (0-based, row by row) on a sheet of fronts.  On a sheet of backs each
    // row is mirrored left to right, so that, printed on the other side of the paper (turned
    // over its long edge), every back lies behind its own front.
    SheetRect CardRect(int slot, bool back) const;
    // The whole grid.
    SheetRect GridRect() const;
    // Inside a card, what text may use: the card less its padding on every side.
    SheetRect ContentRect(const SheetRect& card) const;
    // The box the page number is drawn in, in the bottom margin clear of the cut marks.
    SheetRect PageNumberRect() const;

    // Cut marks: a short line in the margin in line with every column edge (above and below
    // the grid) and every row edge (left and right of it).  `gap` is the distance from the
    // grid, `length` the mark's length.
    static constexpr double kMarkGap = 4.0;
    static constexpr double kMarkLength = 10.0;
    static constexpr double kPadding = 10.0;  // about 3.5 mm of every card stays empty

  private:
    double page_width_ = 0, page_height_ = 0;
    int columns_ = 2, rows_ = 5;
    double card_width_ = 0, card_height_ = 0;
    double grid_x_ = 0, grid_y_ = 0;
};

// The number of sheets for `cards` cards: sheets of fronts, doubled when backs are printed.
int32_t SheetCount(int32_t cards, const PrintOptions& options);

}  // namespace lintora::cards
