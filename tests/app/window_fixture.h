#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/rules/app_paths.h"
#include "app/window/form1.h"
#include "app/dialogs/prompt.h"
#include "speech/speech_engine.h"
#include "speech/voice_catalog.h"
#include "wordbank/word_set.h"
#include "wordbank/word_table.h"

namespace lintora::app::testing {

// One QApplication for the whole test binary (offscreen platform, set by ctest).
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "app_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Remembers every spoken text.
class RecordingSpeech : public speech::SpeechEngine {
  public:
    void Register(std::string_view site, std::string_view app) override {
        registered.push_back(std::string(site) + "|" + std::string(app));
    }
    void SetSpeed(int32_t value) override { speed = value; }
    void Speak(std::string_view text, int32_t flags) override {
        spoken.emplace_back(text);
        last_flags = flags;
    }
    void SpeakDefinition(std::string_view text) override { definitions.emplace_back(text); }
    // Takes the voices the real engine takes: those installed.
    bool SetVoice(std::string_view name) override {
        const speech::VoiceInfo* found = speech::FindVoice(name);
        if (found == nullptr || !speech::VoiceAvailable(*found)) return false;
        voice = name;
        return true;
    }
    std::vector<std::string> registered;
    std::vector<std::string> spoken;
    std::vector<std::string> definitions;
    std::string voice;
    int32_t speed = 0;
    int32_t last_flags = 0;
};

// A word table that forwards to a table shared by every open of the same bank, so that flags
// written through one selection are seen by the next, as with a bank file.
class SharedTable : public wordbank::WordTable {
  public:
    explicit SharedTable(std::shared_ptr<wordbank::MemoryWordTable> table)
        : table_(std::move(table)) {}
    Status ListRows(std::vector<wordbank::RowSummary>* rows) override {
        return table_->ListRows(rows);
    }
    Status ReadField(wordbank::RowKey key, std::string_view field, std::string* value) override {
        return table_->ReadField(key, field, value);
    }
    Status WriteFlag(wordbank::RowKey key, std::string_view flag) override {
        return table_->WriteFlag(key, flag);
    }

  private:
    std::shared_ptr<wordbank::MemoryWordTable> table_;
};

// A program folder in a temporary folder, with per-user folders of its own, banks on disk (so
// marker bytes can be checked) whose words the selection reads from memory.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(root_.isValid());
        paths_.program_dir = (root_.path() + "/program").toStdString();
        paths_.sys_dir = (root_.path() + "/data").toStdString();
        paths_.temp_dir = (root_.path() + "/run/").toStdString();
        QDir().mkpath(QString::fromStdString(paths_.program_dir));
        SetPromptHookForTesting([this](const QString& text) { messages_ << text; });
    }
    void TearDown() override { SetPromptHookForTesting(nullptr); }

    QString WordDir() const { return QString::fromStdString(paths_.WordDir()); }

    // A bank file on disk: a Jet 4.0 header whose marker byte starts closed.
    std::string AddBank(const QString& folder, const QString& file,
                        std::vector<wordbank::Word> words) {
        QDir().mkpath(WordDir() + "/" + folder);
        const QString path = WordDir() + "/" + folder + "/" + file;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromHex("00000000") + QByteArray("Standard Jet DB", 16) +
                  QByteArray::fromHex("01000000"));
        out.close();
        tables_[path.toStdString()] = std::make_shared<wordbank::MemoryWordTable>(std::move(words));
        return path.toStdString();
    }

    wordbank::WordSet::TableOpener Opener() {
        return [this](const std::string& path, std::unique_ptr<wordbank::WordTable>* table) {
            auto found = tables_.find(path);
            if (found == tables_.end()) return Status::NotFound(path + ": no such bank");
            *table = std::make_unique<SharedTable>(found->second);
            return Status::Ok();
        };
    }

    // A loaded main window whose selection reads the banks above.
    std::unique_ptr<Form1> MakeWindow() {
        auto form = std::make_unique<Form1>(paths_, speech_);
        form->state().gWordSet = wordbank::WordSet(Opener());
        form->Load();
        return form;
    }

    static QTreeWidgetItem* Node(Form1& form, const QString& folder, const QString& bank = {}) {
        QTreeWidget* tree = form.T1();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree->topLevelItem(i);
            if (top->text(0) != folder) continue;
            if (bank.isEmpty()) return top;
            for (int j = 0; j < top->childCount(); ++j) {
                if (top->child(j)->text(0) == bank) return top->child(j);
            }
        }
        return nullptr;
    }

    // Clicks a node as the learner does: it becomes the tree's selected node, then its handler
    // runs.
    static void Click(Form1& form, QTreeWidgetItem* node) {
        ASSERT_NE(node, nullptr);
        form.T1()->setCurrentItem(node);
        form.T1_NodeClick(node);
    }

    static char MarkerByte(const std::string& path) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) return -1;
        return file.readAll().at(1);
    }

    static std::vector<wordbank::Word> Words(int count, int first_serial = 1, int step = 1) {
        std::vector<wordbank::Word> words;
        for (int i = 0; i < count; ++i) {
            const int serial = first_serial + i * step;
            words.push_back({serial, "word" + std::to_string(serial), "5w\\:d",
                             "释义" + std::to_string(serial), "0"});
        }
        return words;
    }

    QTemporaryDir root_;
    AppPaths paths_;
    RecordingSpeech speech_;
    QStringList messages_;
    std::map<std::string, std::shared_ptr<wordbank::MemoryWordTable>> tables_;
};

}  // namespace lintora::app::testing
