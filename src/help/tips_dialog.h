#pragma once

#include <QDialog>
#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace lintora::help {

// The operation tips dialog Form3: six picture tips paged with "下一条" / "上一条", and the box
// "下次不显示": ticked when the dialog closes, the marker is written that keeps the dialog closed
// at the next start; unticked, the marker is removed.
class Form3 : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kTipCount = 6;

    explicit Form3(std::string sys_dir, QWidget* parent = nullptr);
    ~Form3() override;

    int mTipIndex() const { return tip_index_; }
    // True when tip `index` is the one on show (the others are hidden).
    bool IsTipShown(int index) const;

    QCheckBox* Check1() const { return check1_; }
    QPushButton* Command1() const { return command1_; }  // "下一条"
    QPushButton* Command2() const { return command2_; }  // "上一条"

    // Centres the dialog on the screen it will be shown on.
    void CentreOnScreen();

  protected:
    // Every way of closing (close box, Escape, the program's exit) ends here.
    void done(int result) override;

  private:
    void SaveChoice();
    void ShowTip(int index);
    void NextTip();
    void PreviousTip();

    std::string sys_dir_;
    int tip_index_ = 0;
    std::array<QLabel*, kTipCount> tips_{};
    QCheckBox* check1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace lintora::help
