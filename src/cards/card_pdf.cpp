/*
 * Renders card texts into an in-memory PDF and writes it to a file. RenderCardPdf puts a
 * QPdfWriter on a buffer at 720 dots per inch with no margins. For each group of per_page cards it
 * starts a page with cut marks and a page number and draws the fronts. When backs are on, it
 * follows with a page of mirrored backs. After the painter ends, MendTextMaps rewrites the PDF's
 * text maps from every character drawn. WriteCardPdf collects the words' texts, makes sure a GUI
 * application exists, renders, and then replaces the file.
 */
#include "cards/card_pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>

#include "cards/card_export.h"
#include "cards/card_face.h"
#include "cards/pdf_text_map.h"
#include "common/file_replace.h"

namespace lintora::cards {
namespace {

// Painter units per point: 720 dots per inch keep sizes and positions exact to a tenth of a
// point while fonts take whole pixel sizes.
constexpr int kResolution = 720;
// 720 / 72 = 10 units per point, so the 0.4 pt cut-mark pen is 4 units wide.
constexpr double kUnit = kResolution / 72.0;

const QColor kCutMark(160, 160, 160);
const QColor kPageNumber(90, 90, 90);

// Sheet geometry is in points; this scales a rectangle into painter units.
QRectF Device(const SheetRect& r) {
    return QRectF(r.x * kUnit, r.y * kUnit, r.width * kUnit, r.height * kUnit);
}

// Short lines outside the grid at every column and row boundary, `gap` away from its edge. Two
// columns give three vertical positions, each marked above and below the grid.
void DrawCutMarks(QPainter& painter, const SheetLayout& sheet) {
    const SheetRect grid = sheet.GridRect();
    const double gap = SheetLayout::kMarkGap, length = SheetLayout::kMarkLength;
    painter.setPen(QPen(kCutMark, 0.4 * kUnit));
    const double column_width = grid.width / sheet.columns();
    for (int c = 0; c <= sheet.columns(); ++c) {
        const double x = (grid.x + c * column_width) * kUnit;
        painter.drawLine(QPointF(x, (grid.y - gap - length) * kUnit),
                         QPointF(x, (grid.y - gap) * kUnit));
        painter.drawLine(QPointF(x, (grid.bottom() + gap) * kUnit),
                         QPointF(x, (grid.bottom() + gap + length) * kUnit));
    }
    const double row_height = grid.height / sheet.rows();
    for (int r = 0; r <= sheet.rows(); ++r) {
        const double y = (grid.y + r * row_height) * kUnit;
        painter.drawLine(QPointF((grid.x - gap - length) * kUnit, y),
                         QPointF((grid.x - gap) * kUnit, y));
        painter.drawLine(QPointF((grid.right() + gap) * kUnit, y),
                         QPointF((grid.right() + gap + length) * kUnit, y));
    }
}

void DrawPageNumber(QPainter& painter, const SheetLayout& sheet, int page, int pages) {
    QFont font;
    font.setFamilies(CardFontFamilies());
    // Pixels here are device dots, so 8 × 10 = 80 dots is an 8 pt number.
    font.setPixelSize(static_cast<int>(8 * kUnit));
    painter.setFont(font);
    painter.setPen(kPageNumber);
    painter.drawText(Device(sheet.PageNumberRect()), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("%1 / %2").arg(page).arg(pages));
}

// Every character the document draws, each card's texts and the page numbers'.
QString DrawnText(const std::vector<CardText>& cards) {
    // Digits, space and slash cover the "page / pages" numbers; the brackets cover those around
    // phonetics.
    QString drawn = QStringLiteral("0123456789 /[]");
    for (const CardText& card : cards) {
        drawn += QString::fromStdString(card.word + card.phonetic + card.definition + card.serial);
    }
    return drawn;
}

}  // namespace

Status RenderCardPdf(const std::vector<CardText>& cards, const PrintOptions& options,
                     QByteArray* pdf) {
    // Both checks run before `pdf` is cleared, so bad input leaves it untouched.
    if (!IsValidCardsPerPage(options.per_page)) {
        return Status::InvalidArgument("cards per page must be 8 or 10, not " +
                                       std::to_string(options.per_page));
    }
    if (cards.empty()) return Status::InvalidArgument("no words to print");
    const SheetLayout sheet(options.paper, options.per_page);

    pdf->clear();
    QBuffer buffer(pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageSize(
        QPageSize(options.paper == PaperSize::kA4 ? QPageSize::A4 : QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("单词卡片"));
    writer.setCreator(QStringLiteral("LintoraStudy"));

    QPainter painter;
    if (!painter.begin(&writer)) return Status::IOError("the PDF could not be started");
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The card height is passed so that text sizes follow it: cards from 8-per-sheet and
    // 10-per-sheet layouts get different sizes.
    CardFacePainter faces(&painter, kUnit, sheet.CardRect(0, false).height);

    const int per_page = sheet.per_page();
    // Matches the loop below. Example: 13 cards at 10 per page with backs make 2 groups, each with
    // a front and a back page: 4 pages.
    const int pages = SheetCount(static_cast<int32_t>(cards.size()), options);
    int page = 0;
    auto start_page = [&] {
        // The writer already holds a first page, so a new page is only needed from the second one
        // on.
        if (page > 0) writer.newPage();
        ++page;
        DrawCutMarks(painter, sheet);
        DrawPageNumber(painter, sheet, page, pages);
    };
    for (size_t first = 0; first < cards.size(); first += per_page) {
        const size_t last = std::min(cards.size(), first + per_page);
        start_page();
        for (size_t i = first; i < last; ++i) {
            const SheetRect card = sheet.CardRect(static_cast<int>(i - first), false);
            // Slots count from each page's first card; without backs the definition goes on the
            // front.
            faces.DrawFront(Device(sheet.ContentRect(card)), cards[i], !options.backs);
        }
        if (!options.backs) continue;
        start_page();
        for (size_t i = first; i < last; ++i) {
            // `true` mirrors the column so that a duplex print puts each back behind its front.
            const SheetRect card = sheet.CardRect(static_cast<int>(i - first), true);
            faces.DrawBack(Device(sheet.ContentRect(card)), cards[i]);
        }
    }
    if (!painter.end()) return Status::IOError("the PDF could not be finished");
    // Runs after `end()`, when the buffer holds the finished PDF.
    MendTextMaps(pdf, DrawnTextResolver(DrawnText(cards), CardRawFonts()));
    return Status::Ok();
}

int32_t PreparePrintCards(wordbank::StudyState& state, const std::function<void()>& apply_range) {
    // A pending range edit is applied before counting, so the count reflects the new range.
    if (state.mRangeChanged) {
        if (apply_range) apply_range();
        state.mRangeChanged = false;
    }
    // A negative record count is reported as 0, meaning nothing to print.
    return std::max(0, state.gWordSet.RecordCount());
}

Status WriteCardPdf(const wordbank::WordSet& words, const PrintOptions& options,
                    const std::string& path, int32_t* printed) {
    std::vector<CardText> cards;
    cards.reserve(static_cast<size_t>(std::max(0, words.RecordCount())));
    for (int32_t i = 0; i < words.RecordCount(); ++i) {
        wordbank::Word word;
        // An unreadable word returns before anything is rendered or written.
        LINTORA_RETURN_IF_ERROR(words.WordAt(i, &word));
        cards.push_back(CardTextFor(word));
    }
    // Font use in rendering needs an application object.
    EnsureGuiApplication();
    QByteArray bytes;
    LINTORA_RETURN_IF_ERROR(RenderCardPdf(cards, options, &bytes));
    // The file is only touched after rendering has succeeded.
    LINTORA_RETURN_IF_ERROR(
        ReplaceFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
    if (printed) *printed = static_cast<int32_t>(cards.size());
    return Status::Ok();
}

}  // namespace lintora::cards
