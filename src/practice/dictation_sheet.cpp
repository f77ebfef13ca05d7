/*
 * Renders a dictation's answer sheet into an in-memory PDF: writing pages with a numbered line per
 * word, then answer-key pages with each word, phonetic and definition. Layout is worked out in
 * points and turned into device units through kUnit, Device and SheetFont. SheetPainter owns the
 * page count and records every string it paints. After the painter ends, the finished bytes are
 * passed to cards::MendTextMaps together with that record.
 */
#include "practice/dictation_sheet.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "cards/card_face.h"
#include "cards/pdf_text_map.h"

namespace lintora::practice {
namespace {

// Painter units per point, as the card sheets use.
constexpr int kResolution = 720;
// 720 / 72 gives 10 device units per point, so a 54-point margin is 540 units.
constexpr double kUnit = kResolution / 72.0;

constexpr double kMargin = 54;       // 3/4 inch on every side
constexpr double kTitleHeight = 40;
constexpr double kRowHeight = 30;    // room to write by hand
constexpr double kKeyRowHeight = 22;
constexpr double kColumnGap = 24;
constexpr double kNumberWidth = 34;

// The pixel size is in device units, so 16 points becomes 160 and 12 points becomes 120.
QFont SheetFont(double points, bool bold = false) {
    QFont font;
    font.setFamilies(cards::CardFontFamilies());
    font.setPixelSize(static_cast<int>(points * kUnit));
    font.setBold(bold);
    return font;
}

// Takes a rectangle in points and returns it in device units.
QRectF Device(double x, double y, double w, double h) {
    return QRectF(x * kUnit, y * kUnit, w * kUnit, h * kUnit);
}

class SheetPainter {
  public:
    SheetPainter(QPdfWriter& writer, QPainter& painter, double width, double height)
        : writer_(writer), painter_(painter), width_(width), height_(height) {}

    double content_width() const { return width_ - 2 * kMargin; }
    double content_bottom() const { return height_ - kMargin; }

    // The writer already has a page open once painting begins, so newPage is called only from the
    // second page on.
    void NewPage() {
        if (pages_ > 0) writer_.newPage();
        ++pages_;
    }

    // Draws text in a box; returns the text so that the text maps can be mended.
    void Text(const QString& text, const QFont& font, const QRectF& box, int flags) {
        painter_.setFont(font);
        painter_.drawText(box, flags, text);
        // Every painted string is appended in paint order; the whole record goes to
        // DrawnTextResolver once painting ends.
        drawn_ += text;
    }

    void Title(const QString& title) {
        Text(title, SheetFont(16, true), Device(kMargin, kMargin, content_width(), kTitleHeight),
             Qt::AlignLeft | Qt::AlignTop);
    }

    const QString& drawn() const { return drawn_; }

  private:
    QPdfWriter& writer_;
    QPainter& painter_;
    double width_, height_;
    int pages_ = 0;
    QString drawn_;
};

}  // namespace

Status RenderDictationSheet(const DictationSheet& sheet, QByteArray* pdf) {
    // An empty list is rejected before *pdf is touched.
    if (sheet.words.empty()) return Status::InvalidArgument("no words for the answer sheet");
    pdf->clear();
    QBuffer buffer(pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    // Any paper value other than kA4 gives Letter.
    const QPageSize size(sheet.paper == cards::PaperSize::kA4 ? QPageSize::A4 : QPageSize::Letter);
    writer.setPageSize(size);
    // Zero margins put painter coordinates at the paper's edge; kMargin is applied by hand.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromStdString(sheet.title));
    writer.setCreator(QStringLiteral("LintoraStudy"));
    const QSizeF points = size.size(QPageSize::Point);

    QPainter painter;
    // If begin fails, nothing has been painted and the error is returned.
    if (!painter.begin(&writer)) return Status::IOError("the PDF could not be started");
    painter.setRenderHint(QPainter::TextAntialiasing);
    SheetPainter page(writer, painter, points.width(), points.height());
    const QString title = QString::fromStdString(sheet.title);

    // The writing sheet.
    size_t longest = 0;
    for (const auto& w : sheet.words) longest = std::max(longest, w.word.size());
    // Sizes are byte counts of the std::string, so a word of 14 bytes or fewer allows two columns.
    const int columns = longest <= kTwoColumnLetters ? 2 : 1;
    const double top = kMargin + kTitleHeight;
    // Clamping to at least 1 keeps per_page above zero, so `first += per_page` always advances. On
    // A4 (841.89 points tall), (787.89 − 94) / 30 gives 23 rows, so two columns hold 46 words a
    // page.
    const int rows = std::max(1, static_cast<int>((page.content_bottom() - top) / kRowHeight));
    const double column_width =
        (page.content_width() - (columns - 1) * kColumnGap) / columns;
    const size_t per_page = static_cast<size_t>(rows * columns);
    const QFont number_font = SheetFont(12);
    for (size_t first = 0; first < sheet.words.size(); first += per_page) {
        // Each page of up to per_page words gets a fresh page and the title.
        page.NewPage();
        page.Title(title);
        painter.setPen(QPen(Qt::black, 0.6 * kUnit));
        const size_t last = std::min(sheet.words.size(), first + per_page);
        for (size_t i = first; i < last; ++i) {
            // Down the first column, then the second.
            const size_t slot = i - first;
            // slot / rows picks the column and slot % rows the row. With 23 rows, slot 25 lands in
            // column 1, row 2.
            const double x = kMargin + static_cast<double>(slot / rows) * (column_width + kColumnGap);
            const double y = top + static_cast<double>(slot % rows) * kRowHeight;
            // Numbers run from 1 across all pages and sit right-aligned in a 28-point box.
            page.Text(QStringLiteral("%1.").arg(i + 1), number_font,
                      Device(x, y, kNumberWidth - 6, kRowHeight - 4),
                      Qt::AlignRight | Qt::AlignBottom);
            // The writing line lies 6 points above the row's bottom and runs from after the number
            // to the column's right edge.
            painter.drawLine(QPointF((x + kNumberWidth) * kUnit, (y + kRowHeight - 6) * kUnit),
                             QPointF((x + column_width) * kUnit, (y + kRowHeight - 6) * kUnit));
        }
    }

    // The answer key: number, word, phonetic, definition, one line each.
    const QFont word_font = SheetFont(11, true);
    // Key pages use a separate row count: on A4, (787.89 − 94) / 22 gives 31 rows.
    const QFont text_font = SheetFont(10);
    const int key_rows =
        std::max(1, static_cast<int>((page.content_bottom() - top) / kKeyRowHeight));
    // Fixed widths in points. The definition gets what is left: on A4, 487.28 − 34 − 150 − 130 =
    // 173.28.
    const double word_width = 150, phonetic_width = 130;
    for (size_t first = 0; first < sheet.words.size(); first += key_rows) {
        page.NewPage();
        // The key pages start after the last writing page and number their words the same way.
        page.Title(title + QStringLiteral(" · 答案"));
        const size_t last = std::min(sheet.words.size(), first + key_rows);
        for (size_t i = first; i < last; ++i) {
            const auto& w = sheet.words[i];
            const double y = top + static_cast<double>(i - first) * kKeyRowHeight;
            double x = kMargin;
            const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
            page.Text(QStringLiteral("%1.").arg(i + 1), text_font,
                      Device(x, y, kNumberWidth - 6, kKeyRowHeight), Qt::AlignRight | Qt::AlignVCenter);
            x += kNumberWidth;
            page.Text(QString::fromStdString(w.word), word_font, Device(x, y, word_width, kKeyRowHeight),
                      flags);
            x += word_width;
            // x advances even without a phonetic, so definitions stay aligned.
            if (!w.phonetic.empty()) {
                page.Text(QStringLiteral("[%1]").arg(QString::fromStdString(w.phonetic)), text_font,
                          Device(x, y, phonetic_width, kKeyRowHeight), flags);
            }
            x += phonetic_width;
            // A long definition is elided rather than run off the page.
            const QString definition = QFontMetricsF(text_font).elidedText(
                QString::fromStdString(w.definition).simplified(), Qt::ElideRight,
                (page.content_width() - (x - kMargin)) * kUnit);
            // The elide width is scaled by kUnit because the font's size is in device units. The
            // box is given in points.
            page.Text(definition, text_font,
                      Device(x, y, page.content_width() - (x - kMargin), kKeyRowHeight), flags);
        }
    }
    // If end fails, *pdf may hold partial bytes.
    if (!painter.end()) return Status::IOError("the PDF could not be finished");
    // Mending runs only on the finished bytes, after end.
    cards::MendTextMaps(pdf, cards::DrawnTextResolver(page.drawn(), cards::CardRawFonts()));
    return Status::Ok();
}

}  // namespace lintora::practice
