/*
 * Tests Form3, the tips dialog. Command1 steps forward and Command2 steps back through six tips,
 * wrapping at both ends. The "下次不显示" box (Check1) writes or deletes a marker file in the given
 * directory only when the dialog closes, whether by close, Escape or destruction. The marker is
 * one line that starts with the current year. The labels must carry their pictures, and the frame
 * line must stay visible. Each test uses a fresh QTemporaryDir as that directory.
 */
#include "help/tips_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <memory>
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

    // Returns the index of the shown tip, or -1 if none is shown. It records a failure if more
    // than one tip is visible at once.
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
    // Going back from tip 0 wraps to tip 5.
    form.Command2()->click();  // "上一条" from the first tip
    EXPECT_EQ(ShownTip(form), 5);
    EXPECT_EQ(form.mTipIndex(), 5);
    form.Command1()->click();
    EXPECT_EQ(ShownTip(form), 0);
    // From tip 0, six forward clicks show 1 to 5 and then 0 again, which is i % 6.
    for (int i = 1; i <= 6; ++i) {
        form.Command1()->click();
        EXPECT_EQ(ShownTip(form), i % 6);
    }
}

// Only the box as it is when the dialog closes counts, however the dialog closes and however
// often the box was clicked before.
TEST_F(TipsDialogTest, TheBoxAsLeftAtClosingDecides) {
    enum class Closing { kCloseBox, kEscape, kProgramExit };
    struct Case {
        int clicks;  // on "下次不显示"
        bool marker_before;
        Closing closing;
        bool marker_after;
    };
    // The box starts unchecked even when a marker already exists, so the marker afterwards depends
    // on the parity of the clicks. For example, {0, true, kEscape} deletes the existing marker,
    // and {3, false, kEscape} ends checked and writes one.
    const Case cases[] = {
        {1, false, Closing::kCloseBox, true},   {2, false, Closing::kCloseBox, false},
        {2, true, Closing::kCloseBox, false},   {0, true, Closing::kEscape, false},
        {3, false, Closing::kEscape, true},     {1, false, Closing::kProgramExit, true},
        {2, true, Closing::kProgramExit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clicks << " clicks, closing " << int(c.closing));
        // Each case starts from a known marker state, whatever the previous case left behind.
        DeleteTipsMarker(SysDir());
        if (c.marker_before) {
            ASSERT_TRUE(WriteTipsMarker(SysDir()).ok());
        }
        auto form = std::make_unique<Form3>(SysDir());
        form->show();
        for (int i = 0; i < c.clicks; ++i) form->Check1()->click();
        EXPECT_EQ(TipsMarkerExists(SysDir()), c.marker_before) << "a click alone writes nothing";
        switch (c.closing) {
            case Closing::kCloseBox:
                form->close();
                break;
            case Closing::kEscape: {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent delivers the key press synchronously, so visibility can be checked on
                // the next line.
                QCoreApplication::sendEvent(form.get(), &escape);
                EXPECT_FALSE(form->isVisible());
                break;
            }
            case Closing::kProgramExit:
                // Destroying the dialog while it is shown must decide the marker just as closing
                // does.
                form.reset();  // destroyed while shown, as its owner goes
                break;
        }
        EXPECT_EQ(TipsMarkerExists(SysDir()), c.marker_after);
    }
    DeleteTipsMarker(SysDir());  // a missing marker is no error
    EXPECT_FALSE(TipsMarkerExists(SysDir()));
}

TEST_F(TipsDialogTest, MarkerIsOneDatedLine) {
    ASSERT_TRUE(WriteTipsMarker(SysDir()).ok());
    QFile marker(QString::fromStdString(TipsMarkerPath(SysDir())));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    const QByteArray text = marker.readAll();
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_TRUE(text.startsWith(QDate::currentDate().toString("yyyy").toUtf8()));

    // The subdirectory is never created, so the write fails. Its message must contain the string
    // "wexlo.dll".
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

// The frame's line shows on all four sides: the pictures never paint over it.
TEST_F(TipsDialogTest, TheFrameShowsAllFourEdges) {
    // For each of the six tips, the middle pixel of each edge is compared with the frame's
    // WindowText colour. Command1 then advances to the next tip.
    Form3 form(SysDir());
    form.show();
    auto* frame = form.findChild<QFrame*>();
    ASSERT_NE(frame, nullptr);
    for (int tip = 0; tip < Form3::kTipCount; ++tip) {
        SCOPED_TRACE(tip);
        const QImage shot = frame->grab().toImage();
        const QColor line = frame->palette().color(QPalette::WindowText);
        const int w = shot.width(), h = shot.height();
        const QPoint middles[] = {{w / 2, 0}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h / 2}};
        for (const QPoint& p : middles) {
            EXPECT_EQ(shot.pixelColor(p).rgb(), line.rgb()) << p.x() << "," << p.y();
        }
        form.Command1()->click();
    }
}

}  // namespace
}  // namespace lintora::help::testing
