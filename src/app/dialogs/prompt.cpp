#include "app/dialogs/prompt.h"

#include <QMessageBox>

namespace lintora::app {
namespace {

std::function<void(const QString&)>& PromptHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

}  // namespace

void ShowPrompt(QWidget* owner, const QString& text) {
    if (PromptHook()) {
        PromptHook()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, kPromptTitle, text, QMessageBox::Ok, owner);
    box.exec();
}

void ShowNoticePrompt(QWidget* owner, const QString& text) {
    if (PromptHook()) {
        PromptHook()(text);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, kPromptTitle, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void SetPromptHookForTesting(std::function<void(const QString&)> hook) {
    PromptHook() = std::move(hook);
}

}  // namespace lintora::app
