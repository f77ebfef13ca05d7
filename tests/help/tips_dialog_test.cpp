#include "help/tips_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "help/tips_marker.h"
#include "help_fixture.h"

namespace lintora::help::testing {
namespace {

class TipsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(dir_.isValid());
    }
    std::string SysDir() const { return dir_.path().toStdString(); }

    static int ShownTip(const Form3& form) {
        int shown = -1;
        for (int i = 0; i < Form3::kTipCount; ++i) {
            if (form.IsTipShown(i)) {
                EXPECT_EQ(shown, -1) << "two tips shown at once";
                shown = i;
            }
        }
        return shown;
    }

    QTemporaryDir dir_;
};

TEST_F(TipsDialogTest, ButtonsCycleThroughTheSixTips) {
    Form3 form(SysDir());
    EXPECT_EQ(form.windowTitle(), " 操作提示");
    EXPECT_EQ(ShownTip(form), 0);
    form.Command2()->click();  // "上一条" from the first tip
    EXPECT_EQ(ShownTip(form), 5);
    EXPECT_EQ(form.mTipIndex(), 5);
    form.Command1()->click();
    EXPECT_EQ(ShownTip(form), 0);
    for (int i = 1; i <= 6; ++i) {
        form.Command1()->click();
        EXPECT_EQ(ShownTip(form), i % 6);
    }
}

TEST_F(TipsDialogTest, EveryClickOnTheBoxWritesTheMarker) {
    Form3 form(SysDir());
    ASSERT_FALSE(TipsMarkerExists(SysDir()));
    form.Check1()->click();
    EXPECT_TRUE(TipsMarkerExists(SysDir()));
    form.Check1()->click();  // unticking leaves it in place
    EXPECT_FALSE(form.Check1()->isChecked());
    EXPECT_TRUE(TipsMarkerExists(SysDir()));
    DeleteTipsMarker(SysDir());
    EXPECT_FALSE(TipsMarkerExists(SysDir()));
    DeleteTipsMarker(SysDir());  // a missing marker is no error
}

TEST_F(TipsDialogTest, MarkerIsOneDatedLine) {
    ASSERT_TRUE(WriteTipsMarker(SysDir()).ok());
    QFile marker(QString::fromStdString(TipsMarkerPath(SysDir())));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    const QByteArray text = marker.readAll();
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_TRUE(text.startsWith(QDate::currentDate().toString("yyyy").toUtf8()));

    const Status status = WriteTipsMarker(SysDir() + "/absent");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("wexlo.dll"), std::string::npos);
}

TEST_F(TipsDialogTest, PicturesAreDrawn) {
    Form3 form(SysDir());
    // The pictures come from the resource table: a missing one would leave a blank label.
    for (QLabel* label : form.findChildren<QLabel*>()) {
        ASSERT_FALSE(label->pixmap().isNull());
        const QImage image = label->pixmap().toImage();
        EXPECT_EQ(image.size(), QSize(350, 211));
        EXPECT_EQ(label->pos(), QPoint(-8, -12));  // the rim lies outside the frame
        EXPECT_NE(image.pixel(20, 20), image.pixel(100, 120));
    }
}

}  // namespace
}  // namespace lintora::help::testing
