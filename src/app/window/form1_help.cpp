// The tips dialog and the help: the link, the toolbar button and F1 open the same window.
#include "app/window/click_label.h"
#include "app/window/form1.h"
#include "app/window/sound_sign.h"
#include "help/help_page.h"
#include "help/tips_dialog.h"
#include "help/tips_marker.h"

namespace lintora::app {

void Form1::OpenTipsDialog() {
    if (!form3_) {
        form3_ = new help::Form3(paths_.sys_dir, this);
        form3_->setAttribute(Qt::WA_DeleteOnClose);
    }
    form3_->show();
    form3_->raise();
    form3_->activateWindow();
}

void Form1::ShowTips() {
    help::DeleteTipsMarker(paths_.sys_dir);
    OpenTipsDialog();
}

void Form1::Label3_Click() {
    ShowHelp();
}

void Form1::ShowHelp() {
    help::ShowHelpWindow(this);
}

void Form1::SetSoundReachable(bool reachable) {
    label3_->setText(reachable ? kHelpLinkCaption : kNoSoundCaption);
    label3_->adjustSize();
}

}  // namespace lintora::app
