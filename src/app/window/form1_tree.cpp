// The bank tree: filled once at load, a click toggles a folder or opens a bank.
#include <QTreeWidget>

#include "app/window/art.h"
#include "app/window/form1.h"
#include "common/text_encoding.h"
#include "wordbank/bank_tree.h"

namespace lintora::app {
namespace {

enum TreeImage { kFolderImage, kBankImage };

QIcon TreeIcon(TreeImage image) {
    return ArtIcon(image == kFolderImage ? "tree_book" : "tree_hand", QSize(16, 16));
}

// A node shows the name decoded for reading and keeps the name's own bytes, by which the file
// is opened: a path rebuilt from the shown text would miss a GBK-named file.
constexpr int kNameBytesRole = Qt::UserRole;

QTreeWidgetItem* NamedNode(const std::string& name_bytes) {
    auto* node = new QTreeWidgetItem({QString::fromStdString(DisplayName(name_bytes))});
    node->setData(0, kNameBytesRole, QByteArray::fromStdString(name_bytes));
    return node;
}

std::string NameBytes(const QTreeWidgetItem* node) {
    return node->data(0, kNameBytesRole).toByteArray().toStdString();
}

}  // namespace

void Form1::BuildBankTree() {
    const QIcon folder_icon = TreeIcon(kFolderImage);
    const QIcon bank_icon = TreeIcon(kBankImage);
    for (const wordbank::BankFolder& folder : wordbank::ListBankTree(paths_.WordDir())) {
        QTreeWidgetItem* folder_node = NamedNode(folder.name);
        t1_->addTopLevelItem(folder_node);
        folder_node->setIcon(0, folder_icon);
        for (const std::string& bank : folder.banks) {
            QTreeWidgetItem* bank_node = NamedNode(bank);
            folder_node->addChild(bank_node);
            bank_node->setIcon(0, bank_icon);
        }
    }
}

void Form1::T1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    clicked_node_ = node;
    node->setExpanded(!node->isExpanded());
    if (!node->parent()) return;  // a folder node only opens or closes
    open_bank_ = BankRef{NameBytes(node->parent()), NameBytes(node)};
    session_->OpenBank(*open_bank_);
    // Study goes on from the keys at once; a bank that failed leaves the tree to pick another.
    if (state_.gWordSet.IsOpen()) TakeKeysToDisplay();
}

QTreeWidgetItem* Form1::FindBankNode(const std::string& folder, const std::string& bank) const {
    for (int i = 0; i < t1_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* folder_node = t1_->topLevelItem(i);
        if (NameBytes(folder_node) != folder) continue;
        for (int j = 0; j < folder_node->childCount(); ++j) {
            if (NameBytes(folder_node->child(j)) == bank) return folder_node->child(j);
        }
    }
    return nullptr;
}

std::optional<BankRef> Form1::SelectedBank() const {
    const QTreeWidgetItem* node = clicked_node_;
    if (!node || !node->parent()) return std::nullopt;
    return BankRef{NameBytes(node->parent()), NameBytes(node)};
}

}  // namespace lintora::app
