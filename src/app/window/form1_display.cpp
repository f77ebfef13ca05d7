// The word display: fonts of the panel's labels and the closing bracket's place.
#include <QFont>
#include <QLabel>

#include "app/window/click_label.h"
#include "app/window/fit_text.h"
#include "app/startup/fonts.h"
#include "app/window/form1.h"
#include "app/window/twips.h"

namespace lintora::app {
namespace {

// The gap between the phonetic and its closing bracket, whatever the phonetic's length.
constexpr int kBracketGapTwips = 30;

// The definition's design font, and the smallest size still comfortable to read in it.
constexpr double kDefinitionPoints = 10.5;
constexpr int kDefinitionMinimumPixels = 11;

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    return font;
}

}  // namespace

void Form1::ApplyDisplayFonts() {
    const QString chinese = ChineseFontFamily();
    label5_->setFont(DesignFont(chinese, 21.75, true));
    label8_->setFont(DesignFont(chinese, 14.25, true));
    label9_->setFont(DesignFont(chinese, 14.25, true));
    label7_->setFont(DesignFont(chinese, kDefinitionPoints, false));
    label4_->setFont(DesignFont(chinese, 12, false));
    // The stored codes are shown converted to IPA, in a font that has those glyphs.
    label6_->setFont(DesignFont(PhoneticFontFamily(), 14.25, false));
}

void Form1::ShowDefinition() {
    // The label keeps its design size: a long definition is shown smaller, and cut with "…" only
    // when even the smallest size cannot hold it, never cut through a line.
    const QFont design = DesignFont(ChineseFontFamily(), kDefinitionPoints, false);
    const FittedText fitted =
        FitWrappedText(QString::fromStdString(definition_text_), design,
                       label7_->contentsRect().size(), kDefinitionMinimumPixels);
    label7_->setFont(fitted.font);
    label7_->setText(fitted.text);
    label7_->setToolTip(fitted.text == QString::fromStdString(definition_text_)
                            ? QString()
                            : QString::fromStdString(definition_text_));
}

void Form1::PlaceClosingBracket() {
    label9_->move(label6_->x() + label6_->width() + Px(kBracketGapTwips), label9_->y());
}

}  // namespace lintora::app
