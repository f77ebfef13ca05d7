#include "app/startup/startup.h"

#include <QDir>

#include "app/startup/fonts.h"
#include "app/window/form1.h"
#include "app/dialogs/prompt.h"
#include "common/file_attributes.h"
#include "common/word_folder.h"
#include "help/tips_marker.h"

namespace lintora::app {

std::unique_ptr<Form1> RunStartup(const AppPaths& paths, speech::SpeechEngine& speech,
                                  speech::SpeechSynthesizer* synthesizer,
                                  const StartupOptions& options) {
    (void)MakePrivateFolder(paths.sys_dir);
    (void)MakePrivateFolder(paths.temp_dir);
    EnsureFonts();

    // A learner's own word folder receives the bundled banks it has not had yet; one that
    // cannot be made falls to the missing-folder message below.
    Status filled = Status::Ok();
    if (!paths.bundled_word_dir.empty()) {
        filled = FillWordFolder(paths.WordDir(), paths.bundled_word_dir);
    }
    if (!IsDirectory(paths.WordDir())) {
        ShowPrompt(nullptr, "词库丢失，请首先下载词库！");
        const QString word_dir = QString::fromStdString(paths.WordDir());
        QDir().mkdir(word_dir);
        QDir().mkdir(word_dir + "/" + kNewBanksFolder);
    }

    speech.Register(speech::kRegisterText, speech::kRegisterText);
    speech.SetSpeed(speech::kStartSpeed);

    auto form1 = std::make_unique<Form1>(paths, speech, synthesizer);
    form1->HoldMessagesUntilShown();
    form1->Load();
    if (options.show_tips && !help::TipsMarkerExists(paths.sys_dir)) form1->OpenTipsDialog();
    form1->show();
    // Said once the window is there, above it; the banks that were copied are in the tree.
    if (!filled.ok() && IsDirectory(paths.WordDir())) {
        ShowNoticePrompt(form1.get(), QStringLiteral("部分自带词库未能复制到词库文件夹，下次启动时会再试（%1）")
                                          .arg(QString::fromStdString(filled.message())));
    }
    return form1;
}

}  // namespace lintora::app
