#include "cards/card_face.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace lintora::cards {
namespace {

// The sizes for a card of a tenth of an A4 sheet (about 53 mm high), in points.
constexpr double kReferenceCardHeight = 151.6;
constexpr double kWordPoints = 22, kWordAlonePoints = 28;
constexpr double kPhoneticPoints = 11, kPhoneticAlonePoints = 14;
constexpr double kDefinitionPoints = 11, kBackDefinitionPoints = 14;
constexpr double kSerialPoints = 7;
// Below this a definition is not shrunk further; only a definition of thousands of characters
// gets here, and what still does not fit is clipped at the card's edge.
constexpr double kSmallestPoints = 2;

const QColor kText(0, 0, 0);
const QColor kSerial(90, 90, 90);
const QColor kRule(170, 170, 170);

QFont BaseFont(bool bold) {
    QFont font;
    font.setFamilies(CardFontFamilies());
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A definition's own line breaks (an imported list may hold them) stay breaks on the card.
QString Paragraph(const std::string& text) {
    QString paragraph = QString::fromStdString(text);
    paragraph.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
    paragraph.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    paragraph.replace(QLatin1Char('\r'), QChar(QChar::LineSeparator));
    return paragraph;
}

QString Bracketed(const std::string& phonetic) {
    if (phonetic.empty()) return QString();
    return QStringLiteral("[") + QString::fromStdString(phonetic) + QStringLiteral("]");
}

// Lays `text` out in lines of `width`; returns the height the lines take.
double LayOut(QTextLayout& layout, double width) {
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

}  // namespace

const QStringList& CardFontFamilies() {
    // Latin text, digits and IPA from a font that has the IPA block, Chinese from the CJK font
    // the program depends on.  Both are embedded in the PDF.
    static const QStringList families = {"DejaVu Sans", "Noto Sans CJK SC", "Noto Serif CJK SC"};
    return families;
}

QList<QRawFont> CardRawFonts() {
    QList<QRawFont> fonts;
    for (const QString& family : CardFontFamilies()) {
        for (const bool bold : {false, true}) {
            QFont font(family);
            font.setBold(bold);
            const QRawFont raw = QRawFont::fromFont(font);
            if (raw.isValid()) fonts.push_back(raw);
        }
    }
    return fonts;
}

CardFacePainter::CardFacePainter(QPainter* painter, double units_per_point,
                                 double card_height_points)
    : painter_(painter),
      unit_(units_per_point),
      scale_(card_height_points / kReferenceCardHeight),
      word_font_(BaseFont(true)),
      phonetic_font_(BaseFont(false)),
      definition_font_(BaseFont(false)),
      serial_font_(BaseFont(false)) {}

QFont CardFacePainter::Font(const QFont& base, double points) const {
    QFont font = base;
    // Pixel sizes are whole painter units; at ten or more units to the point that is fine
    // enough for shrinking a line to fit.
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(points * unit_))));
    return font;
}

double CardFacePainter::DrawLine(const QString& text, QFont font, const QRectF& box,
                                 Qt::Alignment align) {
    QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(text);
    if (advance > box.width()) {
        font.setPixelSize(
            std::max(1, static_cast<int>(std::floor(font.pixelSize() * box.width() / advance))));
        metrics = QFontMetricsF(font);
    }
    if (!text.isEmpty()) {
        painter_->setFont(font);
        const double width = metrics.horizontalAdvance(text);
        double x = box.left();
        if (align & Qt::AlignHCenter) x += (box.width() - width) / 2;
        if (align & Qt::AlignRight) x = box.right() - width;
        painter_->drawText(QPointF(x, box.top() + metrics.ascent()), text);
    }
    return metrics.height();
}

void CardFacePainter::DrawParagraph(const QString& text, double points, const QRectF& box,
                                    Qt::Alignment align) {
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0) return;
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    auto fits = [&](int pixels) {
        QFont font = definition_font_;
        font.setPixelSize(pixels);
        layout.setFont(font);
        return LayOut(layout, box.width()) <= box.height();
    };
    // The largest whole pixel size that fits, by bisection between the smallest and the
    // nominal size; the layout is left at the size found.
    int high = std::max(1, static_cast<int>(std::floor(points * unit_)));
    int low = std::max(1, static_cast<int>(std::floor(kSmallestPoints * unit_)));
    if (!fits(high)) {
        if (low < high && fits(low)) {
            while (high - low > 1) {
                const int mid = (low + high) / 2;
                (fits(mid) ? low : high) = mid;
            }
        }
        fits(low);
    }
    const double height = layout.boundingRect().height();
    double top = box.top();
    if (align & Qt::AlignVCenter) top += std::max(0.0, (box.height() - height) / 2);
    painter_->save();
    painter_->setClipRect(box);
    layout.draw(painter_, QPointF(box.left(), top));
    painter_->restore();
}

void CardFacePainter::DrawSerial(const QRectF& content, const QString& serial) {
    const QFont font = Font(serial_font_, kSerialPoints);
    const double height = QFontMetricsF(font).height();
    painter_->setPen(kSerial);
    DrawLine(serial, font,
             QRectF(content.left(), content.bottom() - height, content.width(), height),
             Qt::AlignRight);
    painter_->setPen(kText);
}

void CardFacePainter::DrawFront(const QRectF& content, const CardText& text, bool with_definition) {
    painter_->setPen(kText);
    const QString word = QString::fromStdString(text.word);
    const QString phonetic = Bracketed(text.phonetic);
    if (!with_definition) {
        // Word and phonetic alone, centred on the card.
        const QFont word_font = Font(word_font_, kWordAlonePoints * scale_);
        const QFont phonetic_font = Font(phonetic_font_, kPhoneticAlonePoints * scale_);
        const double word_height = QFontMetricsF(word_font).height();
        const double phonetic_height =
            phonetic.isEmpty() ? 0 : QFontMetricsF(phonetic_font).height();
        double top = content.top() + (content.height() - word_height - phonetic_height) / 2;
        top += DrawLine(word, word_font, QRectF(content.left(), top, content.width(), word_height),
                        Qt::AlignHCenter);
        DrawLine(phonetic, phonetic_font,
                 QRectF(content.left(), top, content.width(), phonetic_height), Qt::AlignHCenter);
        return;
    }

    double top = content.top();
    top += DrawLine(word, Font(word_font_, kWordPoints * scale_),
                    QRectF(content.left(), top, content.width(), 0), Qt::AlignLeft);
    if (!phonetic.isEmpty()) {
        top += DrawLine(phonetic, Font(phonetic_font_, kPhoneticPoints * scale_),
                        QRectF(content.left(), top, content.width(), 0), Qt::AlignLeft);
    }
    top += 3 * unit_;
    painter_->setPen(QPen(kRule, 0.5 * unit_));
    painter_->drawLine(QPointF(content.left(), top), QPointF(content.right(), top));
    painter_->setPen(kText);
    top += 4 * unit_;

    const double serial_height = QFontMetricsF(Font(serial_font_, kSerialPoints)).height();
    DrawParagraph(
        Paragraph(text.definition), kDefinitionPoints * scale_,
        QRectF(content.left(), top, content.width(), content.bottom() - serial_height - top),
        Qt::AlignLeft);
    DrawSerial(content, QString::fromStdString(text.serial));
}

void CardFacePainter::DrawBack(const QRectF& content, const CardText& text) {
    painter_->setPen(kText);
    const double serial_height = QFontMetricsF(Font(serial_font_, kSerialPoints)).height();
    // The serial's line stays free on both sides so the definition stays centred.
    const QRectF box = content.adjusted(0, serial_height, 0, -serial_height);
    DrawParagraph(Paragraph(text.definition), kBackDefinitionPoints * scale_, box,
                  Qt::AlignHCenter | Qt::AlignVCenter);
    DrawSerial(content, QString::fromStdString(text.serial));
}

}  // namespace lintora::cards
