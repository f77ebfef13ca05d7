// "操作指南" from the main window: marker removed, dialog opened or brought forward.
#include <QPushButton>

#include "help/tips_marker.h"
#include "window_fixture.h"

namespace lintora::app::testing {
namespace {

class TipsMenuTest : public WindowTest {};

TEST_F(TipsMenuTest, ShowTipsDeletesTheMarkerAndKeepsAnOpenDialogsTip) {
    QDir().mkpath(WordDir());
    ASSERT_TRUE(MakePrivateFolder(paths_.sys_dir).ok());
    ASSERT_TRUE(help::WriteTipsMarker(paths_.sys_dir).ok());
    auto form = MakeWindow();

    form->ShowTips();
    EXPECT_FALSE(help::TipsMarkerExists(paths_.sys_dir));
    help::Form3* tips = form->tips_dialog();
    ASSERT_NE(tips, nullptr);
    for (int i = 0; i < 3; ++i) tips->Command1()->click();
    form->ShowTips();
    EXPECT_EQ(form->tips_dialog(), tips);
    EXPECT_EQ(tips->mTipIndex(), 3);

    // Closed and opened again: back at the first tip.
    tips->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->ShowTips();
    ASSERT_NE(form->tips_dialog(), nullptr);
    EXPECT_EQ(form->tips_dialog()->mTipIndex(), 0);
    form->tips_dialog()->Command1()->click();
    EXPECT_EQ(form->tips_dialog()->mTipIndex(), 1);
}

}  // namespace
}  // namespace lintora::app::testing
