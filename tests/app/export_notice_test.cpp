// Every export ends with a notice that names what was written and where, does not wait for the
// learner, and opens the folder on request.
#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "cards/dialog/form2.h"
#include "desktop_recorder.h"
#include "wired_window_fixture.h"

namespace lintora::app::testing {
namespace {

class ExportNoticeTest : public WiredWindowTest {
  protected:
    // Returns the first visible message box named "exportNotice" among the form's children. Hidden
    // ones are skipped, and it returns null when there is none.
    static QMessageBox* Notice(Form1& form) {
        for (auto* box : form.findChildren<QMessageBox*>("exportNotice")) {
            if (box->isVisible()) return box;
        }
        return nullptr;
    }
};

TEST_F(ExportNoticeTest, EachExportNamesItsFileAndOpensItsFolder) {
    AddStoredBank("daily", "fruit", StoredWords(3));
    const QString out = QString::fromStdString(out_dir_);
    struct Export {
        const char* what;
        std::function<void(Form1&)> run;
        QString named;  // in the notice
    };
    // Each row triggers one export and gives the name its notice must contain. All rows write into
    // out_dir_, except the cards, which go into a "cards" subfolder.
    const Export exports[] = {
        {"word list", [](Form1& form) { form.MenuWordList()->trigger(); }, "saved.txt"},
        {"KVTML", [](Form1& form) { form.MenuKvtml()->trigger(); }, "saved.kvtml"},
        {"Anki deck", [](Form1& form) { form.MenuAnki()->trigger(); }, "saved.apkg"},
        {"quick MP3",
         [](Form1& form) {
             form.MenuQuickMp3()->trigger();
             // The quick MP3 is saved in the background, so the test waits for the saver to go
             // idle before it looks for the notice. A failed ASSERT here returns only from this
             // lambda.
             ASSERT_TRUE(RunUntil([&] { return !form.saver().busy(); }));
         },
         "saved.mp3"},
        {"cards",
         [out](Form1& form) {
             form.MenuCards()->trigger();
             // The cards export goes through the card dialog instead. The target folder is typed
             // into Text1, and Command1 confirms.
             ASSERT_NE(form.form2(), nullptr);
             form.form2()->Text1->setText(out + "/cards");
             form.form2()->Command1->click();
         },
         "cards"},
    };
    for (const Export& e : exports) {
        SCOPED_TRACE(e.what);
        // A new window is made for each export, so Notice only searches that export's own
        // children.
        auto form = MakeWiredWindow();
        OpenBank(*form, "daily", "fruit");
        e.run(*form);
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
        QMessageBox* notice = Notice(*form);
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->isModal()) << "the learner goes on at once";
        EXPECT_TRUE(notice->text().startsWith("已保存")) << notice->text().toStdString();
        EXPECT_TRUE(notice->text().contains(e.named)) << notice->text().toStdString();
        EXPECT_TRUE(notice->text().contains(out)) << notice->text().toStdString();

        // The recorder is set up after the notice appears, so it records only the folder-open
        // click. It is destroyed at the end of each loop, which releases its scheme handlers.
        DesktopRecorder desktop;
        QPushButton* open = nullptr;
        for (QAbstractButton* button : notice->buttons()) {
            if (button->text() == "打开文件夹") open = qobject_cast<QPushButton*>(button);
        }
        ASSERT_NE(open, nullptr);
        open->click();
        // The cards are written into their own subfolder, so their notice must open that subfolder
        // rather than out_dir_.
        const QString folder = e.named == "cards" ? out + "/cards" : out;
        EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    }
}

}  // namespace
}  // namespace lintora::app::testing
