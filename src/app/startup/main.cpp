/*
 * Starts the study window and runs it. The order matters: help is printed before any Qt object,
 * the platform is chosen before QApplication, and a DisplayOpening surrounds its construction. The
 * application name is set before DefaultAppPaths, which uses it. Then options are parsed, paths
 * built, speech and the window started. Afterwards a check run ends at once, or an optional play
 * and a timed exit are arranged before the event loop. Exit status 2 means bad options, 1 a failed
 * check or an unknown bank node.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <optional>
#include <ctime>

#include "app/rules/app_paths.h"
#include "app/startup/command_options.h"
#include "app/window/form1.h"
#include "app/window/sound_sign.h"
#include "app/startup/desktop_session.h"
#include "app/startup/startup.h"
#include "app/window/window_checks.h"
#include "common/word_folder.h"
#include "speech/desktop_speech_engine.h"
#include "player/study_player.h"

namespace {

// Runs one of the check and measurement options on the started window; returns the exit status.
int RunCheck(const lintora::app::CommandOptions& options, lintora::app::Form1& form1,
             const QElapsedTimer& since_start) {
    using namespace lintora::app;
    // Pending events, such as showing the window, are processed before the time is read.
    if (options.startup_time) {
        QApplication::processEvents();
        // Nanoseconds divided by 1e6 give milliseconds with a fraction: 123456789 ns prints
        // 123.457.
        std::printf("startup_ms %.3f\n", since_start.nsecsElapsed() / 1e6);
    }
    // Several check options can be combined in one run; they run in this order, and the first
    // failure returns 1.
    if (!options.bench_open.isEmpty()) {
        QElapsedTimer clock;
        clock.start();
        if (!ClickBankNode(form1, options.bench_open)) {
            std::fprintf(stderr, "lintora: no bank node '%s'\n", qPrintable(options.bench_open));
            return 1;
        }
        QApplication::processEvents();
        // "words" is the word count of the selection after the bank has opened.
        std::printf("open_ms %.3f words %d\n", clock.nsecsElapsed() / 1e6,
                    form1.state().mWordCount);
    }
    if (!options.screenshot_file.isEmpty()) {
        if (!options.bank.isEmpty() && !ClickBankNode(form1, options.bank)) {
            std::fprintf(stderr, "lintora: no bank node '%s'\n", qPrintable(options.bank));
            return 1;
        }
        const bool saved = options.file_menu
                               ? SaveWindowPictureWithFileMenu(form1, options.screenshot_file)
                               : SaveWindowPicture(form1, options.screenshot_file);
        if (!saved) {
            std::fprintf(stderr, "lintora: %s: cannot save the picture\n",
                         qPrintable(options.screenshot_file));
            return 1;
        }
    }
    // The exit command runs after the checks too, so its clean-up happens; the event loop is never
    // entered.
    form1.ExitProgram();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer since_start;
    since_start.start();
    if (lintora::app::AsksForHelp(argc, argv)) {
        std::fputs(lintora::app::UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    lintora::app::ChoosePlatformForSession();
    // Held in an optional so that reset() can end it right after QApplication is built, as
    // DisplayOpening requires.
    std::optional<lintora::app::DisplayOpening> opening(std::in_place);
    QApplication app(argc, argv);
    opening.reset();
    lintora::app::LoadQtTranslations();
    QApplication::setApplicationName(lintora::kApplicationName);

    QString error;
    const auto options = lintora::app::ParseCommandOptions(QApplication::arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "lintora: %s\n", qPrintable(error));
        // Status 2 keeps usage errors apart from failed checks, which return 1.
        return 2;
    }
    // Reaching this line means the display opened; otherwise DisplayOpening would already have
    // ended with status 1.
    if (options->check_display) return 0;
    // --play is not a check: it goes on into the normal event loop.
    const bool checking = options->startup_time || !options->screenshot_file.isEmpty() ||
                          !options->bench_open.isEmpty();

    const lintora::app::AppPaths paths =
        lintora::app::DefaultAppPaths(options->program_dir.toStdString());
    // Without speech data or a sound device the engine stays silent and all else works.
    lintora::speech::DesktopSpeechEngine speech;
    // Listening before start-up speaks: reopening the last bank says its first word.
    lintora::app::SoundSign sound_sign(speech);
    auto form1 = lintora::app::RunStartup(paths, speech, &speech,
                                          {.show_tips = !checking && options->play.isEmpty()});
    sound_sign.ShowOn(*form1);
    if (checking) return RunCheck(*options, *form1, since_start);
    if (!options->play.isEmpty()) {
        if (!lintora::app::ClickBankNode(*form1, options->play)) {
            std::fprintf(stderr, "lintora: no bank node '%s'\n", qPrintable(options->play));
            return 1;
        }
        form1->Toolbar1_ButtonClick(lintora::player::kButtonPlay);
    }
    if (options->quit_after_s > 0) {
        // The timer is parented to the window; the lambda reaches form1 by reference, and form1
        // lives in main until exec returns.
        QTimer::singleShot(options->quit_after_s * 1000, form1.get(), [&form1] {
            // For measuring the exit: the moment of the request on the system's monotonic
            // clock, which the measuring process reads again when this one has ended.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            // For example, tv_sec 5 and tv_nsec 250000000 print 5250.000.
            std::printf("exit_requested_at_ms %.3f\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6);
            // Flushed so the line reaches a pipe before the process ends.
            std::fflush(stdout);
            form1->ExitProgram();
        });
    }
    return QApplication::exec();
}
