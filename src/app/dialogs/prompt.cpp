/*
 * Builds the program's message boxes. Each one uses the shared title and is widened by FitTitle so
 * its title bar is not cut. It then either blocks in exec or is shown modeless and deletes itself
 * on close. When a process-wide hook is set, ShowPrompt and ShowNoticePrompt hand their text to it
 * instead of showing a box; AskPromptQuestion always shows its box.
 */
#include "app/dialogs/prompt.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace lintora::app {
namespace {

// A function-local static is built on first use, whatever the order of static initialisation. It
// stays empty until a test sets it.
std::function<void(const QString&)>& PromptHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// Room the window manager takes beside a title: the icon and the title-bar buttons.
constexpr int kTitleBarExtra = 150;

}  // namespace

void FitTitle(QMessageBox& box) {
    // A box is as wide as its text; a short text would cut its own title off.
    const int title = box.fontMetrics().horizontalAdvance(box.windowTitle());
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // The spacer fills a new bottom row across every column and asks for no height, so it only
    // forces the width. For example, a 40-pixel title asks for 190 pixels.
    grid->addItem(new QSpacerItem(title + kTitleBarExtra, 0, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void ShowPrompt(QWidget* owner, const QString& text) {
    if (PromptHook()) {
        PromptHook()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, kPromptTitle, text, QMessageBox::Ok, owner);
    FitTitle(box);
    box.exec();
}

void ShowNoticePrompt(QWidget* owner, const QString& text) {
    if (PromptHook()) {
        PromptHook()(text);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, kPromptTitle, text, QMessageBox::Ok, owner);
    // Nothing keeps this box after the call returns, so it is deleted when it closes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    FitTitle(*box);
    box->show();
}

bool AskPromptQuestion(QWidget* owner, const QString& question) {
    QMessageBox box(QMessageBox::Question, kPromptTitle, question,
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.button(QMessageBox::Yes)->setText("是");
    box.button(QMessageBox::No)->setText("否");
    FitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

void SetPromptHookForTesting(std::function<void(const QString&)> hook) {
    PromptHook() = std::move(hook);
}

}  // namespace lintora::app
