#include "help/tips_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>

#include "help/help_resources.h"
#include "help/tips_marker.h"

namespace lintora::help {
namespace {

// Window designs give positions in twips; 15 twips are one pixel.  Rounds to the nearest pixel
// on both sides of zero (the pictures sit at negative positions).
constexpr int Px(int twips) {
    return (twips >= 0 ? twips + 7 : twips - 7) / 15;
}

constexpr QSize kTipSize(350, 211);

QPixmap TipPicture(int index) {
    QPixmap picture(kTipSize);
    picture.fill(Qt::white);
    QSvgRenderer svg(QString(":/help/tips/tip%1.svg").arg(index));
    QPainter painter(&picture);
    svg.render(&painter);
    return picture;
}

}  // namespace

Form3::Form3(std::string sys_dir, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      sys_dir_(std::move(sys_dir)) {
    InitHelpResources();
    setWindowTitle(" 操作提示");
    setFixedSize(Px(5355), Px(3405));
    setModal(false);

    check1_ = new QCheckBox("下次不显示", this);
    check1_->setGeometry(Px(60), Px(3000), Px(1455), Px(255));

    auto* picture1 = new QFrame(this);
    picture1->setGeometry(Px(60), Px(60), Px(5175), Px(2835));
    picture1->setAutoFillBackground(true);
    QPalette white = picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture1->setPalette(white);
    picture1->setFrameShape(QFrame::Box);
    // The pictures lie in the frame's inside, so that they cut off their own rim and never
    // cover the frame's line on any side.
    auto* inside = new QWidget(picture1);
    inside->setGeometry(picture1->contentsRect());
    // Each picture sits a little up and left so that its rim is cut off by the frame.
    for (int i = 0; i < kTipCount; ++i) {
        tips_[i] = new QLabel(inside);
        tips_[i]->setPixmap(TipPicture(i));
        tips_[i]->setGeometry(Px(-120), Px(-180), kTipSize.width(), kTipSize.height());
        tips_[i]->hide();
    }

    command1_ = new QPushButton("下一条", this);
    command1_->setGeometry(Px(4140), Px(3000), Px(1095), Px(315));
    command2_ = new QPushButton("上一条", this);
    command2_->setGeometry(Px(3000), Px(3000), Px(1095), Px(315));
    setTabOrder(check1_, command1_);
    setTabOrder(command1_, command2_);

    connect(command1_, &QPushButton::clicked, this, &Form3::NextTip);
    connect(command2_, &QPushButton::clicked, this, &Form3::PreviousTip);

    ShowTip(0);
    CentreOnScreen();
}

Form3::~Form3() {
    // Closed with the program (or its owner) rather than by itself: the box still decides.
    if (isVisible()) SaveChoice();
}

void Form3::done(int result) {
    SaveChoice();
    QDialog::done(result);
}

void Form3::SaveChoice() {
    // The box as it is left decides, however often it was clicked before.
    if (check1_->isChecked()) {
        (void)WriteTipsMarker(sys_dir_);
    } else {
        DeleteTipsMarker(sys_dir_);
    }
}

bool Form3::IsTipShown(int index) const {
    return !tips_[index]->isHidden();
}

void Form3::ShowTip(int index) {
    for (QLabel* tip : tips_) tip->hide();
    tip_index_ = index;
    tips_[index]->show();
}

void Form3::NextTip() {
    ShowTip(tip_index_ + 1 > kTipCount - 1 ? 0 : tip_index_ + 1);
}

void Form3::PreviousTip() {
    ShowTip(tip_index_ - 1 < 0 ? kTipCount - 1 : tip_index_ - 1);
}

void Form3::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - frameGeometry().width()) / 2,
         area.y() + (area.height() - frameGeometry().height()) / 2);
}

}  // namespace lintora::help
