#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "speech/desktop_speech_engine.h"
#include "window_fixture.h"
#include "wordbank/bank_writer.h"

namespace lintora::app::testing {

// A window over bank files written by the bank writer and read by the real store.  Speech is
// the recording fake (there is no sound device to hear it); the recordings get their samples
// from espeak-ng, which needs none.
class WiredWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        out_dir_ = (root_.path() + "/out").toStdString();
        QDir().mkpath(QString::fromStdString(out_dir_));
        QDir().mkpath(QString::fromStdString(paths_.sys_dir));
    }

    std::string AddStoredBank(const QString& folder, const QString& bank,
                              const std::vector<wordbank::Word>& words) {
        QDir().mkpath(WordDir() + "/" + folder);
        const std::string path = (WordDir() + "/" + folder + "/" + bank + ".wrd").toStdString();
        EXPECT_TRUE(wordbank::CreateBank(path, words).ok());
        return path;
    }

    // A loaded window whose save dialogs answer with `out_dir_/name` and whose questions say yes.
    std::unique_ptr<Form1> MakeWiredWindow(const std::string& name = "saved") {
        auto form = std::make_unique<Form1>(paths_, speech_, &synthesizer_);
        form->Load();
        Form1::DialogHooks hooks;
        hooks.save_path = [this, name](const std::string& filter, const std::string& folder) {
            asked_filters_.push_back(filter);
            asked_folders_.push_back(folder);
            return std::optional<std::string>(out_dir_ + "/" + name);
        };
        hooks.yes_no = [](const std::string&) { return true; };
        form->SetDialogHooksForTesting(std::move(hooks));
        return form;
    }

    // Opens FOLDER/BANK as the learner does: the folder node, then the bank node.
    static void OpenBank(Form1& form, const QString& folder, const QString& bank) {
        Click(form, Node(form, folder));
        Click(form, Node(form, folder, bank));
    }

    // Types a speed into the box and presses Enter, as the learner does.
    static void TypeSpeed(Form1& form, const QString& text) {
        QLineEdit* box = form.Combo1()->lineEdit();
        box->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
    }

    // Lets events (timer ticks, the saver's finishing steps) run until `done` holds; false when
    // it still does not after `limit_ms`.  A guard against a hang, not a measurement.
    static bool RunUntil(const std::function<bool()>& done, int limit_ms = 20000) {
        QElapsedTimer since;
        since.start();
        while (!done()) {
            if (since.elapsed() > limit_ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        return true;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static bool Exists(const std::string& path) {
        return QFileInfo::exists(QString::fromStdString(path));
    }

    // Seconds of sound in an MP3 as an independent decoder reads it; negative when it cannot.
    static double DecodedSeconds(const std::string& mp3) {
        const std::string command = "mpg123 -q -m -r 22050 -e s16 -s '" + mp3 + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return -1;
        size_t bytes = 0;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes += n;
        if (pclose(pipe) != 0) return -1;
        return static_cast<double>(bytes) / 2 / 22050;  // mono 16-bit at the recording's rate
    }

    std::string ScratchWav() const { return paths_.sys_dir + "/zudozevav.wav"; }
    std::string ScratchMp3() const { return paths_.sys_dir + "/zudozevav.mp3"; }

    static std::vector<wordbank::Word> StoredWords(int count) {
        static const char* kWords[] = {"apple", "banana", "cherry", "dolphin", "elephant"};
        static const char* kDefinitions[] = {"n. 苹果", "n. 香蕉", "n. 樱桃", "n. 海豚", "n. 大象"};
        std::vector<wordbank::Word> words;
        for (int i = 0; i < count; ++i) {
            words.push_back({i + 1, kWords[i % 5], i % 2 ? "" : "'aepl", kDefinitions[i % 5],
                             i % 2 ? "1" : "0"});
        }
        return words;
    }

    speech::DesktopSpeechEngine synthesizer_;
    std::string out_dir_;
    std::vector<std::string> asked_filters_;
    std::vector<std::string> asked_folders_;
};

}  // namespace lintora::app::testing
