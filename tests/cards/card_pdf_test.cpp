/*
 * Tests printing cards to PDF. SheetLayout gives the grid, the card and content rectangles, and
 * the page-number box for a paper size and cards per page, with back rectangles mirrored along
 * each row. SheetCount says how many sheets a run needs. RenderCardPdf turns CardText items into
 * PDF bytes, checked here through poppler's command-line tools by page count, fonts, text found
 * within each card's rectangle, and rendered pixels. WriteCardPdf reads a WordSet, converts stored
 * phonetic codes with PhoneticToIpa, and replaces the target file.
 */
#include "cards/card_pdf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "card_test_support.h"
#include "cards/card_sheet.h"
#include "common/file_attributes.h"
#include "common/text_encoding.h"
#include "pdf_tools.h"
#include "wordbank/phonetic.h"
#include "wordbank/word_bank_file.h"

namespace lintora::cards {
namespace {

using testing::PdfInfo;
using testing::Quoted;
using testing::RunTool;
using testing::Squeezed;
using testing::TextIn;

// A definition that needs many lines: it must shrink, not be cut.
std::string LongDefinition() {
    // Twelve numbered repeats of a many-clause definition and a closing character. The cards must
    // fit this whole text by shrinking it, which the whole-text check below depends on.
    std::string text;
    for (int i = 1; i <= 12; ++i) {
        text += std::to_string(i) + ". 放弃，抛弃；遗弃；使屈从；沉溺于，陷入；";
    }
    return text + "终";
}

// Cards with texts that are easy to find and that each test a way text could run off a card.
std::vector<CardText> MixedCards(int count) {
    // Card i takes one of five hard cases by i % 5: a line break of its own, the long definition,
    // a very long word, no phonetic, or a very long phonetic. The three-digit serial n tags every
    // text so that each card can be found on the sheet.
    std::vector<CardText> cards;
    for (int i = 0; i < count; ++i) {
        // Three digits, so that no card's texts are the start of another's.
        const std::string n = std::string(i + 1 < 10    ? "00"
                                          : i + 1 < 100 ? "0"
                                                        : "") +
                              std::to_string(i + 1);
        CardText card{"word" + n, "ˈwɜːd" + n, "n. 释义" + n + "；人大口", n};
        if (i % 5 == 0) card.definition += "\nv. 换行";  // a break of the definition's own
        if (i % 5 == 1) card.definition = LongDefinition() + n;
        if (i % 5 == 2) card.word = "pneumonoultramicroscopicsilicovolcanoconiosis" + n;
        if (i % 5 == 3) card.phonetic.clear();
        if (i % 5 == 4) card.phonetic = "ˌnjuːmənəʊˌʌltrəˌmaɪkrəˈskɒpɪkˌsɪlɪkəʊvɒlˈkeɪnəʊ" + n;
        cards.push_back(card);
    }
    return cards;
}

class CardPdfTest : public testing::TempFolderTest {
  protected:
    // Renders the cards into a file of this test's folder and returns its path.
    std::string Render(const std::vector<CardText>& cards, const PrintOptions& options,
                       const std::string& name = "cards.pdf") {
        // A failed render is reported, but the file is still written from whatever bytes came
        // back, so later checks fail on its content rather than on a missing file.
        QByteArray bytes;
        const Status s = RenderCardPdf(cards, options, &bytes);
        EXPECT_TRUE(s.ok()) << s.ToString();
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        return path;
    }
};

// The grid must leave at least 28 pt on every side and the page number must sit below the cut
// marks. Each card is at least 240×127 pt. The card areas must add up to the grid's area.
TEST(SheetLayoutTest, CardsFillTheGridInsideMarginsAndBacksMirrorEachRow) {
    for (PaperSize paper : {PaperSize::kA4, PaperSize::kLetter}) {
        for (int per_page : {8, 10}) {
            SCOPED_TRACE(std::to_string(per_page) + (paper == PaperSize::kA4 ? " A4" : " Letter"));
            const SheetLayout sheet(paper, per_page);
            ASSERT_EQ(sheet.per_page(), per_page);
            const SheetRect grid = sheet.GridRect();
            // 10 mm at least all round: room for the marks and any printer's edge.
            EXPECT_GE(grid.x, 28.0);
            EXPECT_GE(grid.y, 28.0);
            EXPECT_LE(grid.right(), sheet.page_width() - 28.0);
            EXPECT_LE(grid.bottom(), sheet.page_height() - 28.0);
            const SheetRect number = sheet.PageNumberRect();
            EXPECT_GT(number.y, grid.bottom() + SheetLayout::kMarkGap + SheetLayout::kMarkLength);
            EXPECT_LE(number.bottom(), sheet.page_height() - 10.0);

            double area = 0;
            for (int slot = 0; slot < per_page; ++slot) {
                const SheetRect front = sheet.CardRect(slot, false);
                EXPECT_GE(front.width, 240.0);  // at least 85 × 45 mm, a useful flash card
                EXPECT_GE(front.height, 127.0);
                EXPECT_GE(front.x, grid.x - 1e-9);
                EXPECT_LE(front.right(), grid.right() + 1e-9);
                area += front.width * front.height;
                // The back of a card lies where the card of the other column is on the front:
                // turned over the long edge, left and right swap.
                const int partner = slot % 2 == 0 ? slot + 1 : slot - 1;
                const SheetRect back = sheet.CardRect(slot, true);
                const SheetRect other = sheet.CardRect(partner, false);
                EXPECT_DOUBLE_EQ(back.x, other.x) << slot;
                EXPECT_DOUBLE_EQ(back.y, front.y) << slot;
                EXPECT_DOUBLE_EQ(sheet.page_width() - back.right(), front.x) << slot;
            }
            EXPECT_NEAR(area, grid.width * grid.height, 1e-6);  // no overlaps, no holes
        }
    }
}

// Sheets are cards divided by per_page, rounded up, and doubled when backs are printed. For
// example, 23 cards at 8 a page need 3 sheets, or 6 with backs, and 0 cards need none.
TEST(SheetLayoutTest, SheetCountAndOptionNames) {
    const struct {
        int32_t cards;
        int per_page;
        bool backs;
        int32_t sheets;
    } cases[] = {{0, 10, true, 0},  {1, 10, false, 1}, {10, 10, false, 1},   {11, 10, false, 2},
                 {23, 8, false, 3}, {23, 8, true, 6},  {1000, 10, true, 200}};
    for (const auto& c : cases) {
        EXPECT_EQ(SheetCount(c.cards, {PaperSize::kA4, c.per_page, c.backs}), c.sheets)
            << c.cards << " cards, " << c.per_page << (c.backs ? " with backs" : "");
    }
    EXPECT_EQ(PaperSizeFromName("A4"), PaperSize::kA4);
    EXPECT_EQ(PaperSizeFromName("letter"), PaperSize::kLetter);
    // Only the names shown as accepted map to a paper size. "a5" gives no value, and 9 cards a
    // page is refused.
    EXPECT_EQ(PaperSizeFromName("a5"), std::nullopt);
    EXPECT_TRUE(IsValidCardsPerPage(8));
    EXPECT_FALSE(IsValidCardsPerPage(9));
}

// Expected pages follow the sheet count: 17 Letter cards at 8 a page fill 3 fronts plus 3 backs,
// giving 6, and a single card with backs gives 2. The size strings are pdfinfo's report for each
// paper.
TEST_F(CardPdfTest, PageCountAndPaperFollowTheOptions) {
    const struct {
        int cards;
        PrintOptions options;
        const char* pages;
        const char* size;
    } cases[] = {
        {23, {PaperSize::kA4, 10, false}, "3", "595 x 842 pts (A4)"},
        {23, {PaperSize::kA4, 10, true}, "6", "595 x 842 pts (A4)"},
        {16, {PaperSize::kLetter, 8, false}, "2", "612 x 792 pts (letter)"},
        {17, {PaperSize::kLetter, 8, true}, "6", "612 x 792 pts (letter)"},
        {1, {PaperSize::kA4, 8, true}, "2", "595 x 842 pts (A4)"},
    };
    for (const auto& c : cases) {
        const std::string pdf = Render(MixedCards(c.cards), c.options);
        EXPECT_EQ(PdfInfo(pdf, "Pages"), c.pages) << c.cards;
        EXPECT_EQ(PdfInfo(pdf, "Page size"), c.size) << c.cards;
    }

    QByteArray bytes;
    // An empty card list is refused, and so are 9 cards a page, which no sheet layout allows.
    EXPECT_FALSE(RenderCardPdf({}, {}, &bytes).ok());
    EXPECT_FALSE(RenderCardPdf(MixedCards(1), {PaperSize::kA4, 9, false}, &bytes).ok());
}

TEST_F(CardPdfTest, EveryFontIsEmbedded) {
    const std::string pdf = Render(MixedCards(10), {PaperSize::kA4, 10, true});
    int status = 0;
    const std::string fonts = RunTool("pdffonts " + Quoted(pdf), &status);
    ASSERT_EQ(status, 0) << fonts;
    // name, type, encoding, then the "emb" column.
    std::istringstream lines(fonts);
    std::string line;
    int rows = 0;
    // Header, separator and blank lines of the pdffonts table are skipped. Every other row must
    // say "yes" in its embedded column and must not be Type 3.
    while (std::getline(lines, line)) {
        if (line.rfind("name", 0) == 0 || line.rfind("----", 0) == 0 || line.empty()) continue;
        ++rows;
        EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
        EXPECT_EQ(line.find("Type 3"), std::string::npos) << "drawn, not text: " << line;
    }
    EXPECT_GE(rows, 2) << fonts;  // the Latin/IPA font and the Chinese one
    EXPECT_NE(fonts.find("DejaVu"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("CJK"), std::string::npos) << fonts;
}

// Thirteen cards at 10 a page spread the texts over two pages, so card i sits on page i / 10 + 1
// in slot i % 10. The text found within that card's rectangle must hold the word, the bracketed
// phonetic (or no "[" at all), the whole definition and, at its end, the serial.
TEST_F(CardPdfTest, EveryCardHoldsItsWholeTextWithinItsOwnRectangle) {
    const std::vector<CardText> cards = MixedCards(13);
    const PrintOptions options{PaperSize::kA4, 10, false};
    const std::string pdf = Render(cards, options);
    const SheetLayout sheet(options.paper, options.per_page);
    for (size_t i = 0; i < cards.size(); ++i) {
        const CardText& card = cards[i];
        const std::string text =
            Squeezed(TextIn(pdf, static_cast<int>(i / 10) + 1, sheet.CardRect(i % 10, false)));
        EXPECT_NE(text.find(card.word), std::string::npos) << i << ": " << text;
        if (!card.phonetic.empty()) {
            EXPECT_NE(text.find("[" + card.phonetic + "]"), std::string::npos) << i << ": " << text;
        } else {
            EXPECT_EQ(text.find('['), std::string::npos) << i << ": " << text;
        }
        EXPECT_NE(text.find(Squeezed(card.definition)), std::string::npos) << i << ": " << text;
        EXPECT_EQ(text.substr(text.size() - card.serial.size()), card.serial) << i << ": " << text;
    }
}

TEST_F(CardPdfTest, BackSheetsFollowTheirFrontsWithEachRowMirrored) {
    const std::vector<CardText> cards = MixedCards(15);
    const PrintOptions options{PaperSize::kLetter, 10, true};
    const std::string pdf = Render(cards, options);
    const SheetLayout sheet(options.paper, options.per_page);
    for (size_t i = 0; i < cards.size(); ++i) {
        // With backs, sheet k's front is page 2k + 1 and its back the page after it. For example,
        // card 12 sits on page 3, slot 2, and its back on page 4.
        const int front_page = static_cast<int>(i / 10) * 2 + 1;
        const int slot = static_cast<int>(i % 10);
        const std::string front = Squeezed(TextIn(pdf, front_page, sheet.CardRect(slot, false)));
        const std::string back = Squeezed(TextIn(pdf, front_page + 1, sheet.CardRect(slot, true)));
        // The word is printed only on the front and the definition only on the back.
        EXPECT_NE(front.find(cards[i].word), std::string::npos) << i << ": " << front;
        EXPECT_EQ(front.find(Squeezed(cards[i].definition)), std::string::npos)
            << i << ": " << front;
        EXPECT_EQ(back.find(cards[i].word), std::string::npos) << i << " back: " << back;
        EXPECT_NE(back.find(Squeezed(cards[i].definition)), std::string::npos) << i << ": " << back;
    }

    // As poppler lays out the first back sheet, every row reads right to left: on a line the
    // second card's definition comes before the first's.
    const std::string layout = RunTool("pdftotext -layout -f 2 -l 2 " + Quoted(pdf) + " -");
    int rows_checked = 0;
    for (int row = 0; row < 5; ++row) {
        const CardText& left = cards[row * 2];
        const CardText& right = cards[row * 2 + 1];
        // Only rows of two one-line definitions share their lines on the sheet.
        auto one_line = [](const std::string& d) {
            return d.size() <= 40 && d.find('\n') == std::string::npos;
        };
        if (!one_line(left.definition) || !one_line(right.definition)) continue;
        ++rows_checked;
        const std::string left_mark = "释义" + left.serial, right_mark = "释义" + right.serial;
        const size_t found = layout.find(left_mark);
        ASSERT_NE(found, std::string::npos) << left_mark << " missing:\n" << layout;
        // The line containing the left card's definition is cut out. The right card's definition
        // must be on that same line, earlier in it.
        const size_t line_start = layout.rfind('\n', found) + 1;
        const std::string line =
            layout.substr(line_start, layout.find('\n', line_start) - line_start);
        const size_t at_left = line.find(left_mark), at_right = line.find(right_mark);
        ASSERT_NE(at_right, std::string::npos) << "row " << row << " not on one line:\n" << layout;
        EXPECT_LT(at_right, at_left) << "row " << row << ": " << line;
    }
    EXPECT_GE(rows_checked, 2);
}

// Rendered by poppler, every dark pixel of a sheet lies within the text area of a card (its
// padding stays empty, so no text reaches the neighbouring card) or in the page number's box;
// the cut marks are light.
TEST_F(CardPdfTest, NoTextRunsOutOfItsCardOnTheRenderedSheet) {
    // At 100 dpi one pixel is 0.72 pt. A pixel counts as ink when its grey value is below 128, and
    // its centre is tested against each content rectangle with 2 pixels of slack.
    constexpr int kDpi = 100;
    constexpr double kPixel = 72.0 / kDpi;
    for (const bool backs : {false, true}) {
        SCOPED_TRACE(backs ? "backs" : "fronts only");
        const PrintOptions options{PaperSize::kA4, 8, backs};
        const SheetLayout sheet(options.paper, options.per_page);
        const std::string pdf = Render(MixedCards(8), options);
        for (int page = 1; page <= (backs ? 2 : 1); ++page) {
            const QImage image = testing::RenderPage(pdf, page, kDpi, Path("page"));
            ASSERT_FALSE(image.isNull());
            auto inside = [](const SheetRect& r, double x, double y, double slack) {
                return x >= r.x - slack && x <= r.right() + slack && y >= r.y - slack &&
                       y <= r.bottom() + slack;
            };
            // Only the first five stray pixels are reported, but all are counted. Each card must
            // show more than 50 dark pixels, so an empty card cannot pass.
            std::vector<int> ink_per_card(8, 0);
            int stray = 0;
            for (int py = 0; py < image.height(); ++py) {
                for (int px = 0; px < image.width(); ++px) {
                    if (qGray(image.pixel(px, py)) >= 128) continue;
                    const double x = (px + 0.5) * kPixel, y = (py + 0.5) * kPixel;
                    bool placed = inside(sheet.PageNumberRect(), x, y, 0);
                    for (int slot = 0; slot < 8 && !placed; ++slot) {
                        const SheetRect content =
                            sheet.ContentRect(sheet.CardRect(slot, page == 2));
                        if (inside(content, x, y, 2 * kPixel)) {
                            placed = true;
                            ++ink_per_card[slot];
                        }
                    }
                    if (!placed && stray++ < 5) {
                        ADD_FAILURE() << "ink outside every card at " << x << ", " << y
                                      << " pt on page " << page;
                    }
                }
            }
            EXPECT_EQ(stray, 0);
            for (int slot = 0; slot < 8; ++slot) EXPECT_GT(ink_per_card[slot], 50) << slot;
        }
    }
}

// Whatever glyphs the fonts share between characters, the text read back from the PDF is the
// text printed: all 6,763 characters of GB 2312 (which has the simplified forms that share
// glyphs with radicals, as 马 门 见 贝 长 do) come back as themselves.
TEST_F(CardPdfTest, EveryCommonChineseCharacterReadsBackAsItself) {
    std::string gb2312;
    // The loop covers rows 0xB0 to 0xF7 (72) and cells 0xA1 to 0xFE (94), which is 6768 pairs.
    // Skipping the 5 cells after 0xF9 in row 0xD7 leaves the 6763 the test asserts.
    for (int high = 0xB0; high <= 0xF7; ++high) {
        for (int low = 0xA1; low <= 0xFE; ++low) {
            if (high == 0xD7 && low > 0xF9) continue;  // the unassigned end of level 1
            gb2312 += static_cast<char>(high);
            gb2312 += static_cast<char>(low);
        }
    }
    const std::optional<std::string> utf8 = GbkToUtf8(gb2312);
    ASSERT_TRUE(utf8.has_value());
    const std::u32string all = QString::fromStdString(*utf8).toStdU32String();
    ASSERT_EQ(all.size(), 6763u);
    std::vector<CardText> cards;
    // 80 characters a card gives 85 cards, the last holding 43.
    for (size_t i = 0; i < all.size(); i += 80) {
        const std::u32string part = all.substr(i, 80);
        cards.push_back({"w", "", QString::fromStdU32String(part).toStdString(), "1"});
    }
    const std::string pdf = Render(cards, {PaperSize::kA4, 10, true});
    // Each card's definition must appear whole in the extracted text of the document; any that
    // does not is listed in the failure message.
    const std::string text = Squeezed(RunTool("pdftotext " + Quoted(pdf) + " -"));
    std::string wrong;
    for (const CardText& card : cards) {
        if (text.find(card.definition) == std::string::npos) wrong += card.definition + "\n";
    }
    EXPECT_EQ(wrong, "") << "not read back as printed";
}

// Selection opens count words with serials 1 to count, all sharing one stored phonetic code, over
// an in-memory table.
class WriteCardPdfTest : public testing::TempFolderTest {
  protected:
    // A selection of `count` words with stored phonetic codes, as a bank holds them.
    wordbank::WordSet Selection(int count) {
        std::vector<wordbank::Word> words;
        for (int i = 1; i <= count; ++i) {
            words.push_back(
                {i, "w" + std::to_string(i), "E5bAndEn", "释义" + std::to_string(i), "0"});
        }
        wordbank::WordSet set;
        EXPECT_TRUE(set.Open(wordbank::WholeBankQuery(),
                             std::make_shared<wordbank::MemoryWordTable>(std::move(words)))
                        .ok());
        return set;
    }
};

// 250 words at 10 a page without backs give 25 pages, with no cap at 200. The last page must show
// the 250th word, its definition and the code converted by PhoneticToIpa inside brackets. The
// output must be the folder's only file.
TEST_F(WriteCardPdfTest, PrintsTheWholeSelectionWithThePhoneticAsIpa) {
    const wordbank::WordSet set = Selection(250);  // beyond the picture cards' 200
    const std::string path = Path("all.pdf");
    int32_t printed = 0;
    ASSERT_TRUE(WriteCardPdf(set, {PaperSize::kA4, 10, false}, path, &printed).ok());
    EXPECT_EQ(printed, 250);
    EXPECT_EQ(PdfInfo(path, "Pages"), "25");
    const std::string last_page = Squeezed(RunTool("pdftotext -f 25 -l 25 " + Quoted(path) + " -"));
    EXPECT_NE(last_page.find("w250"), std::string::npos);
    EXPECT_NE(last_page.find("释义250"), std::string::npos);
    EXPECT_NE(last_page.find("[" + wordbank::PhoneticToIpa("E5bAndEn") + "]"), std::string::npos)
        << last_page;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "no leftovers";
}

// A writable file's 0640 mode is kept after replacement. At 0444 the write fails and the bytes
// stay as they were. A missing folder fails with the path in the message, leaving the folder with
// its one file.
TEST_F(WriteCardPdfTest, ReplacesAFileKeepingItsPermissionsButNeverAReadOnlyOne) {
    const wordbank::WordSet set = Selection(3);
    const std::string path = Path("cards.pdf");
    std::ofstream(path) << "old";
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteCardPdf(set, {}, path).ok());
    FileAttributes attributes;
    ASSERT_TRUE(ReadFileAttributes(path, &attributes).ok());
    EXPECT_EQ(attributes.permissions, 0640u);
    EXPECT_EQ(PdfInfo(path, "Pages"), "1");

    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    std::string before;
    ASSERT_TRUE(ReadWholeFile(path, &before).ok());
    EXPECT_FALSE(WriteCardPdf(Selection(30), {}, path).ok());
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, &after).ok());
    EXPECT_EQ(after, before);

    const Status missing = WriteCardPdf(set, {}, Path("missing/cards.pdf"));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("missing/cards.pdf"), std::string::npos) << missing.message();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

}  // namespace
}  // namespace lintora::cards
