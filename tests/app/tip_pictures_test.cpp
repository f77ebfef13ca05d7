// The tips show the window as it is: the menu drawn in tip 2 is the window's own menu.
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QXmlStreamReader>

#include "help/help_resources.h"
#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

// The texts of the picture's elements of `css_class`, in drawing order.
QStringList SvgTexts(const QString& resource, const QString& css_class) {
    help::InitHelpResources();
    QFile file(resource);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << resource.toStdString();
    QStringList texts;
    QXmlStreamReader svg(&file);
    while (!svg.atEnd()) {
        svg.readNext();
        if (svg.isStartElement() && svg.name() == u"text" &&
            svg.attributes().value("class") == css_class) {
            texts << svg.readElementText();
        }
    }
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    return texts;
}

QString Shown(QString caption) {
    return caption.remove('&');
}

class TipPicturesTest : public WindowTest {};

TEST_F(TipPicturesTest, TipTwoDrawsTheWindowsOwnFileMenu) {
    QDir().mkpath(WordDir());
    auto form = MakeWindow();

    QStringList bar;
    for (QAction* menu : form->menuBar()->actions()) bar << Shown(menu->text());
    const QStringList drawn_bar = SvgTexts(":/help/tips/tip2.svg", "menu-bar");
    ASSERT_FALSE(drawn_bar.isEmpty());
    // Every menu drawn is there, in the window's order.
    qsizetype from = 0;
    for (const QString& title : drawn_bar) {
        from = bar.indexOf(title, from);
        EXPECT_GE(from, 0) << title.toStdString() << " is not in the menu bar";
    }

    QStringList file_items;
    for (QAction* item : form->menuBar()->actions().first()->menu()->actions()) {
        if (!item->isSeparator() && item->isVisible()) file_items << Shown(item->text());
    }
    const QStringList drawn_items = SvgTexts(":/help/tips/tip2.svg", "menu-item");
    ASSERT_FALSE(drawn_items.isEmpty());
    EXPECT_EQ(drawn_items, file_items.mid(0, drawn_items.size()))
        << "the picture shows the first items of 文件 as they are";
}

}  // namespace
}  // namespace lintora::app::testing
