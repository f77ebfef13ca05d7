#pragma once

#include <QLabel>

namespace lintora::app {

// A label that reports a click with the left button (the help link).
class ClickLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace lintora::app
