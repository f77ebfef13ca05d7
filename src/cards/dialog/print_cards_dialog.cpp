/*
 * Builds the modeless dialog that turns the current word selection into one PDF of cards and runs
 * the export when it is confirmed. The Context hooks for choosing a folder, confirming a
 * replacement and telling the learner fall back to Qt dialogs when left empty, so callers can
 * supply their own. PrintWordCards prepares the selection, then shows the single dialog held in a
 * QPointer, building one only when none is open. A later call's hooks are not applied to an
 * already open dialog. Confirm checks the inputs, asks before overwriting, calls WriteCardPdf and
 * records each outcome in last_result_.
 */
#include "cards/dialog/print_cards_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "common/error_text.h"
#include "common/file_attributes.h"

namespace lintora::cards {
namespace {

const QString kTitle = QStringLiteral("打印单词卡片");

std::string ChooseFolderWithQt(QWidget* owner, const std::string& start) {
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("选择文件夹"), QString::fromStdString(start))
        .toStdString();
}

bool ConfirmWithQt(QWidget* owner, const std::string& path) {
    return QMessageBox::question(owner, QStringLiteral("提示"),
                                 QStringLiteral("文件已存在，要替换吗？\n") +
                                     QString::fromStdString(path)) == QMessageBox::Yes;
}

void TellWithQt(QWidget* owner, const std::string& text) {
    QMessageBox::information(owner, QStringLiteral("提示"), QString::fromStdString(text));
}

// The pointer drops to null by itself when the dialog deletes itself on close, so the next command
// builds a fresh dialog.
QPointer<PrintCardsDialog>& OpenDialog() {
    static QPointer<PrintCardsDialog> dialog;
    return dialog;
}

// Two choices side by side, the first selected.
QWidget* Choice(QWidget* parent, QRadioButton** first, const QString& first_text,
                QRadioButton** second, const QString& second_text) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    *first = new QRadioButton(first_text, row);
    *second = new QRadioButton(second_text, row);
    (*first)->setChecked(true);
    // The group keeps the two buttons exclusive of each other only, whatever else shares the
    // parent.
    auto* group = new QButtonGroup(row);
    group->addButton(*first);
    group->addButton(*second);
    layout->addWidget(*first);
    layout->addWidget(*second);
    layout->addStretch();
    return row;
}

}  // namespace

std::string DefaultPdfFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location may be reported without existing on disk; the home folder is used
    // then.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir::toNativeSeparators(QDir::cleanPath(folder)).toStdString();
}

PrintCardsDialog::PrintCardsDialog(QWidget* parent, Context context)
    : QDialog(parent), context_(std::move(context)) {
    // Empty hooks are filled here, before any control can call them, so the rest of the code calls
    // them unchecked.
    if (!context_.choose_folder) context_.choose_folder = ChooseFolderWithQt;
    if (!context_.confirm_replace) context_.confirm_replace = ConfirmWithQt;
    if (!context_.tell) context_.tell = TellWithQt;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    setModal(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("纸张"), Choice(this, &paper_a4, QStringLiteral("A4"),
                                                &paper_letter, QStringLiteral("Letter")));
    form->addRow(QStringLiteral("每页卡片"), Choice(this, &ten_per_page, QStringLiteral("10 张"),
                                                    &eight_per_page, QStringLiteral("8 张")));
    backs = new QCheckBox(
        QStringLiteral("打印背面：正面只印单词和音标，释义印在背面（双面打印，长边翻转）"), this);
    form->addRow(QString(), backs);
    auto* folder_row = new QHBoxLayout;
    folder = new QLineEdit(QString::fromStdString(DefaultPdfFolder()), this);
    browse = new QPushButton(QStringLiteral("浏览"), this);
    folder_row->addWidget(folder);
    folder_row->addWidget(browse);
    form->addRow(QStringLiteral("保存文件夹"), folder_row);
    // Named after the open bank, so the cards of several banks do not overwrite each other.
    QString bank;
    // The base name drops the folder and the last suffix, e.g. "toefl.db" gives "toefl.pdf"; with
    // no bank file the default name is used.
    if (context_.state)
        bank = QFileInfo(QString::fromStdString(context_.state->mBankFile)).completeBaseName();
    file_name = new QLineEdit(
        (bank.isEmpty() ? QStringLiteral("单词卡片") : bank) + QStringLiteral(".pdf"), this);
    form->addRow(QStringLiteral("文件名"), file_name);

    auto* buttons = new QDialogButtonBox(this);
    ok = buttons->addButton(QStringLiteral("确  定"), QDialogButtonBox::AcceptRole);
    cancel = buttons->addButton(QStringLiteral("取  消"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Taken after every row is added, so the fixed size fits the finished layout.
    setFixedSize(sizeHint());

    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
}

PrintOptions PrintCardsDialog::Options() const {
    PrintOptions options;
    // Only the second button of each pair is read; any other state yields the default, as in
    // PrintOptions.
    options.paper = paper_letter->isChecked() ? PaperSize::kLetter : PaperSize::kA4;
    options.per_page = eight_per_page->isChecked() ? 8 : 10;
    options.backs = backs->isChecked();
    return options;
}

std::string PrintCardsDialog::PdfPath() const {
    // An empty name gives an empty path; Confirm rejects that case before it asks for the path.
    QString name = file_name->text().trimmed();
    if (name.isEmpty()) return std::string();
    // The suffix test ignores case, e.g. "Cards.PDF" is kept as is and "cards" becomes
    // "cards.pdf".
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) name += QStringLiteral(".pdf");
    return QDir(folder->text().trimmed()).filePath(name).toStdString();
}

void PrintCardsDialog::Browse() {
    const QString chosen =
        QString::fromStdString(context_.choose_folder(this, folder->text().trimmed().toStdString()))
            .trimmed();
    if (!chosen.isEmpty()) folder->setText(QDir::toNativeSeparators(chosen));
}

void PrintCardsDialog::Confirm() {
    const std::string folder_text = folder->text().trimmed().toStdString();
    const QString name = file_name->text().trimmed();
    std::string problem;
    // Only the first failing check is reported, in this order: folder, file name, selection.
    if (!IsDirectory(folder_text)) {
        problem = "保存文件夹不存在：" + folder_text;
    } else if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        problem = "请输入 PDF 文件名（不含 /）。";
    } else if (context_.state == nullptr || context_.state->gWordSet.RecordCount() == 0) {
        problem = "当前选词范围内没有单词。";
    }
    if (!problem.empty()) {
        // A failed check is recorded as well as shown, so last_result() reflects it.
        last_result_ = Status::InvalidArgument(problem);
        context_.tell(this, problem);
        return;
    }
    const std::string path = PdfPath();
    // Declining the replacement returns without touching last_result_, which keeps the previous
    // outcome.
    if (FileExists(path) && !context_.confirm_replace(this, path)) return;

    const PrintOptions options = Options();
    int32_t printed = 0;
    // The override cursor must be restored on every path that follows; WriteCardPdf's result is
    // only inspected after restoring it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    last_result_ = WriteCardPdf(context_.state->gWordSet, options, path, &printed);
    QGuiApplication::restoreOverrideCursor();
    // On failure the dialog stays open so the learner can change the folder or name and try again.
    if (!last_result_.ok()) {
        context_.tell(this, "无法保存 PDF：" + ErrorTextForLearner(last_result_));
        return;
    }
    // E.g. 23 cards at 10 per sheet with backs give 3 sheets of fronts, doubled to 6 pages.
    context_.tell(this, "已保存 " + std::to_string(printed) + " 张单词卡片（" +
                            std::to_string(SheetCount(printed, options)) + " 页）：\n" + path);
    close();
}

PrintCardsDialog* PrintWordCards(QWidget* parent, wordbank::StudyState& state,
                                 const std::function<void()>& apply_range,
                                 PrintCardsDialog::Context hooks) {
    // An empty selection shows nothing, and an open dialog is neither raised nor changed.
    if (PreparePrintCards(state, apply_range) == 0) return nullptr;
    QPointer<PrintCardsDialog>& dialog = OpenDialog();
    if (!dialog) {
        hooks.state = &state;
        dialog = new PrintCardsDialog(parent, std::move(hooks));
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

}  // namespace lintora::cards
