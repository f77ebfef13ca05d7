/*
 * Picks the font families for Chinese text and for phonetics from Qt's font database. EnsureFonts
 * should run before the family functions: fonts it registers from the listed files then appear in
 * the database that FirstKnown queries. Registration goes through addApplicationFont and holds
 * only for this process.
 */
#include "app/startup/fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

namespace lintora::app {
namespace {

const QStringList& ChineseCandidates() {
    static const QStringList families = {"宋体",
                                         "SimSun",
                                         "Noto Sans CJK SC",
                                         "Noto Serif CJK SC",
                                         "WenQuanYi Zen Hei",
                                         "WenQuanYi Micro Hei"};
    return families;
}

// Where the Debian font packages the program depends on put their files.
const QStringList& FontFiles() {
    static const QStringList files = {
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    };
    return files;
}

QString FirstKnown(const QStringList& candidates) {
    // The list is read on each call, so fonts added by EnsureFonts are seen afterwards.
    const QStringList known = QFontDatabase::families();
    for (const QString& family : candidates) {
        // The match ignores case and returns the candidate's own spelling, in the candidates'
        // order.
        if (known.contains(family, Qt::CaseInsensitive)) return family;
    }
    return QString();
}

}  // namespace

void EnsureFonts() {
    // Loading happens only when no Chinese candidate or no "DejaVu Sans" is listed; then every
    // file that exists is added, including faces already known.
    if (!FirstKnown(ChineseCandidates()).isEmpty() && !FirstKnown({"DejaVu Sans"}).isEmpty()) {
        return;
    }
    for (const QString& file : FontFiles()) {
        if (QFileInfo::exists(file)) QFontDatabase::addApplicationFont(file);
    }
}

QString ChineseFontFamily() {
    const QString family = FirstKnown(ChineseCandidates());
    // The fallback name is returned even when that family is absent; Qt then substitutes a font of
    // its own.
    return family.isEmpty() ? QString("Noto Sans CJK SC") : family;
}

QString PhoneticFontFamily() {
    const QString family = FirstKnown({"DejaVu Sans", "Noto Sans"});
    return family.isEmpty() ? QString("DejaVu Sans") : family;
}

}  // namespace lintora::app
