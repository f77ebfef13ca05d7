#include "app/startup/desktop_session.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

// Qt's own buttons and dialogs speak Chinese, whatever the system's language.
TEST(DesktopSessionTest, QtsOwnTextsAreChinese) {
    App();
    ASSERT_TRUE(LoadQtTranslations());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text().remove('&'), "确定");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), "取消");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().remove('&'), "保存");
}

}  // namespace
}  // namespace lintora::app::testing
