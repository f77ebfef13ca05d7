#include "cards/card_renderer.h"

#include "cards/line_starts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstring>

namespace lintora::cards {
namespace {

// A Song typeface as the design has it, then the CJK serif every supported system ships.
const QStringList kSongFamilies = {"SimSun", "宋体", "Noto Serif CJK SC", "Noto Sans CJK SC"};
// The transcription is Unicode IPA, which needs a font with the IPA block.
const QStringList kIpaFamilies = {"DejaVu Sans", "Noto Sans", "Noto Serif CJK SC"};

// Text positions are tops of the design font's text cells, whose ascent is 220/256 em.  The
// substitutes have taller line boxes, so the baseline comes from the design's cell, not theirs:
// otherwise the phonetic would sink onto the rule on small cards.
constexpr double kCellAscent = 220.0 / 256.0;

QFont MakeFont(const QStringList& families, int pixels, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Character-by-character drawing must give the same positions as measuring.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double Px(double twips) {
    return twips / kTwipsPerPixel;
}

// Draws text with its cell's top-left at (x, y) in twips; returns the pen's new x in twips.
double DrawAt(QPainter& p, const QFont& font, const QString& text, double x, double y) {
    p.setFont(font);
    const double pixels = font.pixelSize();
    p.drawText(QPointF(Px(x), Px(y) + kCellAscent * pixels), text);
    return x + QFontMetricsF(font).horizontalAdvance(text) * kTwipsPerPixel;
}

}  // namespace

QImage CardBackground(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    const double w = width, h = height;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient base(0, 0, w, 0.35 * h);
    base.setColorAt(0.0, QColor(20, 70, 205));
    base.setColorAt(0.55, QColor(8, 42, 160));
    base.setColorAt(1.0, QColor(0, 14, 88));
    p.fillRect(image.rect(), base);

    // The sweep: a band between two curves from the upper left to the lower right, brightest
    // where it starts.
    QPainterPath sweep;
    sweep.moveTo(-0.05 * w, 0.05 * h);
    sweep.cubicTo(0.30 * w, 0.00 * h, 0.55 * w, 0.70 * h, 1.05 * w, 0.78 * h);
    sweep.lineTo(1.05 * w, 1.05 * h);
    sweep.cubicTo(0.55 * w, 0.98 * h, 0.25 * w, 0.35 * h, -0.05 * w, 0.42 * h);
    sweep.closeSubpath();
    QLinearGradient glow(0, 0, w, h);
    glow.setColorAt(0.0, QColor(110, 165, 255, 95));
    glow.setColorAt(1.0, QColor(60, 110, 235, 35));
    p.fillPath(sweep, glow);

    // A soft bright edge along the sweep's upper curve.
    QPainterPath edge;
    edge.moveTo(-0.05 * w, 0.05 * h);
    edge.cubicTo(0.30 * w, 0.00 * h, 0.55 * w, 0.70 * h, 1.05 * w, 0.78 * h);
    p.setPen(QPen(QColor(150, 195, 255, 70), std::max(1.0, h / 60.0)));
    p.drawPath(edge);
    return image;
}

CardRenderer::CardRenderer(CardSize size)
    : layout_(LayoutFor(size)),
      background_(CardBackground(layout_.width, layout_.background_height)),
      canvas_(layout_.width, layout_.height, QImage::Format_RGB32),
      word_font_(MakeFont(kSongFamilies, layout_.word_px, true)),
      bracket_font_(MakeFont(kSongFamilies, layout_.phonetic_px, false)),
      phonetic_font_(MakeFont(kIpaFamilies, layout_.phonetic_px, false)),
      definition_font_(MakeFont(kSongFamilies, layout_.definition_px, false)),
      serial_font_(MakeFont(kSongFamilies, layout_.serial_px, false)) {}

const QImage& CardRenderer::Render(const CardText& text) {
    // The clean background wipes the previous card; it is placed at the top-left corner.
    const int rows = std::min(layout_.height, background_.height());
    const size_t row_bytes = static_cast<size_t>(layout_.width) * 4;
    for (int y = 0; y < rows; ++y) {
        std::memcpy(canvas_.scanLine(y), background_.constScanLine(y), row_bytes);
    }

    QPainter p(&canvas_);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setPen(QColor(255, 255, 0));
    DrawAt(p, word_font_, QString::fromStdString(text.word), layout_.word_x, layout_.word_y);

    p.setPen(Qt::white);
    const bool has_phonetic = !text.phonetic.empty();
    double x = layout_.phonetic_x;
    if (has_phonetic) x = DrawAt(p, bracket_font_, QStringLiteral("["), x, layout_.phonetic_y);
    x = DrawAt(p, phonetic_font_, QString::fromStdString(text.phonetic), x, layout_.phonetic_y);
    if (has_phonetic) DrawAt(p, bracket_font_, QStringLiteral("]"), x, layout_.phonetic_y);

    // One pixel high; the end point itself is not drawn, as a line to a point leaves it out.
    const int rule_x1 = static_cast<int>(Px(layout_.rule_x1));
    const int rule_x2 = static_cast<int>(Px(layout_.rule_x2));
    p.fillRect(QRect(rule_x1, static_cast<int>(Px(layout_.rule_y)), rule_x2 - rule_x1, 1),
               Qt::white);

    DrawDefinition(p, QString::fromStdString(text.definition));
    DrawAt(p, serial_font_, QString::fromStdString(text.serial), layout_.serial_x,
           layout_.serial_y);
    return canvas_;
}

void CardRenderer::Render(const CardText& text, cDIBSection* dib) {
    dib->CreateFromPicture(Render(text));
}

void CardRenderer::DrawDefinition(QPainter& painter, const QString& definition) {
    const std::u32string chars = definition.toStdU32String();
    if (chars.empty()) return;
    painter.setFont(definition_font_);
    const QFontMetricsF metrics(definition_font_);
    auto advance = [&](char32_t c) {
        auto it = definition_advance_.constFind(c);
        if (it != definition_advance_.constEnd()) return *it;
        const double width = metrics.horizontalAdvance(QString::fromUcs4(&c, 1)) * kTwipsPerPixel;
        definition_advance_.insert(c, width);
        return width;
    };
    const double ascent = kCellAscent * definition_font_.pixelSize();
    const DefinitionLines lines = LayoutDefinition(chars, advance, LineStarts(chars), layout_);
    for (const PlacedCharacter& pc : lines.placed) {
        painter.drawText(QPointF(Px(pc.x), Px(pc.y) + ascent),
                         QString::fromUcs4(&chars[pc.index], 1));
    }
    if (lines.cut) {
        painter.drawText(QPointF(Px(lines.ellipsis_x), Px(lines.ellipsis_y) + ascent),
                         QStringLiteral("…"));
    }
}

void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    // Never destroyed: it must outlive every static that may still use fonts at exit.  The
    // arguments must outlive it too.
    static int argc = 3;
    static char arg0[] = "lintora";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    new QGuiApplication(argc, argv);
}

}  // namespace lintora::cards
