// The main window's frame: fixed size, client area of the design plus the menu bar.
#include <QMenuBar>

#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

class WindowLayoutTest : public WindowTest {};

TEST_F(WindowLayoutTest, WindowCannotBeResizedOrMaximised) {
    QDir().mkpath(WordDir());
    auto form = MakeWindow();
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->centralWidget()->size(), QSize(529, 380));
    const QSize designed = form->size();
    EXPECT_EQ(designed.height(), 380 + form->menuBar()->height());

    form->resize(800, 700);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), designed);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
}

}  // namespace
}  // namespace lintora::app::testing
