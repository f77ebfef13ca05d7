#include "cards/dialog/form2.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>

#include "common/error_text.h"

namespace lintora::cards {
namespace {

// The design is laid out in twips, 15 to the pixel.
QRect Twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

std::string ChooseFolderWithQt(QWidget* owner, const std::string& start) {
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("选择保存单词卡片的文件夹"),
                                             QString::fromStdString(start))
        .toStdString();
}

bool AskWithQt(QWidget* owner, const QString& question) {
    return QMessageBox::question(owner, QStringLiteral("提示"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// The folder a pass writes into is made when it is missing (the pictures folder need not exist
// yet); a folder that cannot be made shows in the pass's report, card by card.
void MakeFolder(const std::string& folder) {
    if (!folder.empty()) QDir().mkpath(QString::fromStdString(folder));
}

// The one open dialog, if any: the command brings it forward instead of opening a second.
QPointer<Form2>& OpenDialog() {
    static QPointer<Form2> dialog;
    return dialog;
}

}  // namespace

std::string DefaultCardFolder(bool with_separator) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    folder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (with_separator && !folder.endsWith(QDir::separator())) folder += QDir::separator();
    return folder.toStdString();
}

Form2::Form2(QWidget* parent, Context context) : QDialog(parent), context_(std::move(context)) {
    if (!context_.choose_folder) context_.choose_folder = ChooseFolderWithQt;
    if (!context_.ask) context_.ask = AskWithQt;
    if (!context_.after_each_card) {
        context_.after_each_card = [] { QCoreApplication::processEvents(); };
    }
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("制作单词卡片"));
    setModal(false);
    setFixedSize(Twips(0, 0, 4980, 2115).size());

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(Twips(120, 60, 4755, 1395));
    Label2 = new QLabel(QStringLiteral("保存文件夹"), Frame1);
    Label2->setGeometry(Twips(120, 240, 900, 180));
    Text1 = new QLineEdit(Frame1);
    Text1->setGeometry(Twips(120, 540, 3675, 315));
    Command2 = new QPushButton(QStringLiteral("浏览"), Frame1);
    Command2->setGeometry(Twips(3900, 540, 735, 315));
    Option2 = new QRadioButton(QStringLiteral("较小尺寸"), Frame1);
    Option2->setGeometry(Twips(120, 1020, 1095, 255));
    Option2->setChecked(true);
    Option1 = new QRadioButton(QStringLiteral("较大尺寸"), Frame1);
    Option1->setGeometry(Twips(1440, 1020, 1095, 255));
    Command1 = new QPushButton(QStringLiteral("确  定"), this);
    Command1->setGeometry(Twips(2400, 1560, 1215, 375));
    Command3 = new QPushButton(QStringLiteral("取  消"), this);
    Command3->setGeometry(Twips(3660, 1560, 1215, 375));

    // The design's tab order among the controls that take focus.
    QWidget::setTabOrder(Text1, Command1);
    QWidget::setTabOrder(Command1, Command2);
    QWidget::setTabOrder(Command2, Option1);
    QWidget::setTabOrder(Option1, Option2);
    QWidget::setTabOrder(Option2, Command3);

    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    Form_Load();
}

void Form2::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    Text1->setText(QString::fromStdString(DefaultCardFolder(true)));
    // After the change rule's copy: the path box gets the folder without its separator.
    if (context_.view) {
        context_.view->SetCaption(wordbank::Control::Text3, DefaultCardFolder(false));
    }
    Text1->setCursorPosition(static_cast<int>(Text1->text().size()));
}

void Form2::Text1_Change() {
    // Small cards go to the folder text with "//" made single; large cards use it as typed.
    if (context_.view) {
        context_.view->SetCaption(
            wordbank::Control::Text3,
            Text1->text().replace(QStringLiteral("//"), QStringLiteral("/")).toStdString());
    }
}

void Form2::Command2_Click() {
    const QString chosen =
        QString::fromStdString(context_.choose_folder(this, Text1->text().toStdString()))
            .trimmed();
    if (chosen.isEmpty()) return;
    Text1->setText(QDir::toNativeSeparators(chosen));
    Text1->setCursorPosition(static_cast<int>(Text1->text().size()));
}

void Form2::Command1_Click() {
    if (running_) return;
    // Small cards go to the path box's copy of the folder, large ones to the folder text.
    const bool small = Option2->isChecked();
    const std::string folder =
        !small ? Text1->text().toStdString()
               : (context_.view ? context_.view->Caption(wordbank::Control::Text3) : std::string());
    if (context_.state) {
        // Cards of another bank may be there under the same numbers.
        const int32_t existing =
            CountExistingCards(context_.state->gWordSet, context_.record_limit, folder);
        if (existing > 0 &&
            !context_.ask(this, QStringLiteral("已有 %1 张卡片，要替换吗？").arg(existing))) {
            return;  // the dialog stays, so another folder can be chosen
        }
    }
    hide();
    if (context_.state) {
        // Pending events run between cards; until the pass ends the dialog must neither come
        // back nor be unloaded, since the pass still reads it.
        running_ = true;
        const wordbank::WordSet& words = context_.state->gWordSet;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const int32_t chosen = std::min(context_.record_limit, words.RecordCount());
        MakeFolder(folder);
        last_pass_ = small ? xue2(words, context_.record_limit, folder, context_.after_each_card)
                           : xue1(words, context_.record_limit, folder, context_.after_each_card);
        QGuiApplication::restoreOverrideCursor();
        running_ = false;
        const std::string report = CardPassReport(last_pass_, chosen);
        if (!report.empty() && context_.view) context_.view->ShowMessage(report);
        if (pass_done_) pass_done_(last_pass_, folder);
    }
    close();
}

std::string CardPassReport(const CardPassResult& pass, int32_t chosen) {
    if (pass.written >= chosen) return std::string();
    std::string report = "只写入了 " + std::to_string(pass.written) + " 张单词卡片（共 " +
                         std::to_string(chosen) + " 张）";
    if (!pass.first_error.ok()) report += "：" + ErrorTextForLearner(pass.first_error);
    return report;
}

void Form2::Command3_Click() {
    close();
}

void Form2::closeEvent(QCloseEvent* event) {
    // The pass unloads the dialog itself when it ends.
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

Form2* MakeWordCards(QWidget* parent, wordbank::StudyState& state, wordbank::StudyView& view,
                     const std::function<void()>& apply_range,
                     std::function<std::string(QWidget*, const std::string&)> choose_folder,
                     std::function<bool(QWidget*, const QString&)> ask) {
    const int32_t limit = PrepareWordCards(state, view, apply_range);
    if (limit == 0) return nullptr;
    QPointer<Form2>& dialog = OpenDialog();
    if (dialog) {
        if (dialog->running()) return dialog;
        dialog->set_record_limit(limit);
    } else {
        Form2::Context context;
        context.state = &state;
        context.view = &view;
        context.record_limit = limit;
        context.choose_folder = std::move(choose_folder);
        context.ask = std::move(ask);
        dialog = new Form2(parent, std::move(context));
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

}  // namespace lintora::cards
