// Layout of the main window: every control at its design position (twips, see twips.h).
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include "app/window/art.h"
#include "app/window/click_label.h"
#include "app/startup/fonts.h"
#include "app/window/form1.h"
#include "app/window/sound_sign.h"
#include "app/window/twips.h"

namespace lintora::app {
namespace {

constexpr int kClientWidth = 7935;   // twips
constexpr int kClientHeight = 5700;  // twips

void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// A label that sizes itself to its caption, at a design position.
QLabel* AutoLabel(QWidget* container, const QString& text, int left, int top) {
    auto* label = new QLabel(text, container);
    label->move(Px(left), Px(top));
    label->adjustSize();
    return label;
}

void Paint(QWidget* widget, const QColor& background) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

}  // namespace

void Form1::BuildLayout() {
    setWindowTitle("LintoraStudy");
    setWindowIcon(ArtIcon("icon", QSize(32, 32)));
    // Fixed single border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The design's default font: "宋体" 9 pt, or the Chinese font standing in for it.
    QFont font(ChineseFontFamily());
    font.setPixelSize(PointsToPixels(9));
    setFont(font);

    auto* client = new QWidget(this);
    client->setFixedSize(Px(kClientWidth), Px(kClientHeight));
    setCentralWidget(client);
    // The window hints alone leave it resizable on most desktops: hold the window at the client
    // area plus the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    frame1_ = new QFrame(client);
    frame1_->setFrameShape(QFrame::Box);
    frame1_->setFrameShadow(QFrame::Sunken);
    Place(frame1_, 60, -60, 7830, 735);
    BuildToolbar(frame1_);

    t1_ = new QTreeWidget(client);
    Place(t1_, 60, 720, 2475, 4935);

    BuildDisplayPanel(client);
    BuildRangeRow(client);
    BuildRecordingRow(client);
    BuildHiddenControls(client);
}

void Form1::BuildDisplayPanel(QWidget* container) {
    auto* picture2 = new QWidget(container);
    Place(picture2, 2580, 720, 5295, 3315);
    Paint(picture2, QColor(128, 128, 128));

    // Lies under the panel, offset down and right: only its rim shows, as the panel's shadow.
    label1_ = new QLabel("Label1", picture2);
    Place(label1_, 300, 240, 4815, 2955);
    Paint(label1_, QColor(0, 64, 0));
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    picture1_ = new QLabel(picture2);
    Place(picture1_, 180, 120, 4800, 2955);
    Paint(picture1_, QColor(0, 0, 255));
    picture1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture1_->setPixmap(ArtPixmap("panel", QSize(480, 320)));  // larger than the box: clipped

    label5_ = new ClickLabel(picture1_);  // a click on the word says it again
    label5_->move(Px(540), Px(480));
    label5_->adjustSize();
    SetTextColour(label5_, QColor(255, 255, 0));
    label8_ = AutoLabel(picture1_, "", 540, 1080);
    SetTextColour(label8_, Qt::white);
    label6_ = AutoLabel(picture1_, "", 720, 1080);
    SetTextColour(label6_, QColor(224, 224, 224));
    label9_ = AutoLabel(picture1_, "", 1920, 1080);
    SetTextColour(label9_, Qt::white);

    line1_ = new QWidget(picture1_);
    line1_->setGeometry(Px(600), Px(1560), Px(4260) - Px(600), 1);
    Paint(line1_, Qt::white);
    line1_->hide();

    label7_ = new QLabel(picture1_);
    Place(label7_, 600, 1740, 3675, 1050);
    label7_->setWordWrap(true);
    label7_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(label7_, Qt::white);
}

void Form1::BuildRangeRow(QWidget* container) {
    AutoLabel(container, "选词", 2640, 4140);
    text1_ = new QLineEdit("1", container);
    Place(text1_, 3060, 4080, 555, 300);
    AutoLabel(container, "至", 3720, 4140);
    text2_ = new QLineEdit("10000", container);
    Place(text2_, 3960, 4080, 555, 300);
    for (QLineEdit* box : {text1_, text2_}) {
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(5);
        box->setEnabled(false);
        box->setTextMargins(0, 0, 0, 0);
        box->setStyleSheet("QLineEdit { padding: 0px; }");  // five digits fit the 37-pixel box
    }
    AutoLabel(container, "速度", 4650, 4140);

    combo1_ = new QComboBox(container);
    Place(combo1_, 5100, 4080, 735, 300);
    combo1_->setEditable(true);
    combo1_->addItems({"1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0"});
    combo1_->setCurrentIndex(2);  // "2.0"
    // The speed rule sees exactly what was typed: no completion from the list, and Enter adds
    // no item to it.
    combo1_->setCompleter(nullptr);
    combo1_->setInsertPolicy(QComboBox::NoInsert);

    check1_ = new QCheckBox("仅显示生词", container);
    Place(check1_, 5940, 4100, 1215, 255);
    check1_->setEnabled(false);  // a filter of the open bank
    check2_ = new QCheckBox("生词", container);
    Place(check2_, 7200, 4100, 735, 255);

    s1_ = new QSlider(Qt::Horizontal, container);
    Place(s1_, 2580, 4500, 5295, 375);
    s1_->setTickPosition(QSlider::TicksBelow);
}

void Form1::BuildRecordingRow(QWidget* container) {
    auto* picture3 = new QWidget(container);
    Place(picture3, 2640, 4980, 1335, 375);
    Paint(picture3, Qt::black);
    label4_ = new QLabel("00:00:00", picture3);
    Place(label4_, 60, 30, 1155, 255);
    label4_->setAlignment(Qt::AlignCenter);
    SetTextColour(label4_, QColor(0, 255, 255));

    command2_ = new QPushButton("● 录制 MP3", container);
    Place(command2_, 4080, 4980, 1260, 375);
    command1_ = new QPushButton("停止录制", container);
    Place(command1_, 5340, 4980, 1260, 375);
    command3_ = new QPushButton("保  存", container);
    Place(command3_, 6600, 4980, 1260, 375);
    for (QPushButton* button : {command1_, command2_, command3_}) button->setEnabled(false);

    label3_ = new ClickLabel(kHelpLinkCaption, container);
    label3_->move(Px(2880), Px(5460));
    label3_->adjustSize();
    SetTextColour(label3_, QColor(255, 0, 0));
    label3_->setCursor(Qt::PointingHandCursor);
    connect(label3_, &ClickLabel::clicked, this, &Form1::Label3_Click);
}

void Form1::BuildHiddenControls(QWidget* container) {
    // The output path chosen in the last save or folder dialog; never shown.
    text3_ = new QLineEdit(container);
    Place(text3_, 4800, 4560, 1215, 270);
    text3_->hide();
}

}  // namespace lintora::app
