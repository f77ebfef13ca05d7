// The bank tree: filled once at load, a click toggles a folder or opens a bank.
#include <QTreeWidget>

#include "app/art.h"
#include "app/form1.h"
#include "wordbank/bank_tree.h"

namespace lintora::app {
namespace {

enum TreeImage { kFolderImage, kBankImage };

QIcon TreeIcon(TreeImage image) {
    return ArtIcon(image == kFolderImage ? "tree_book" : "tree_hand", QSize(16, 16));
}

}  // namespace

void Form1::BuildBankTree() {
    const QIcon folder_icon = TreeIcon(kFolderImage);
    const QIcon bank_icon = TreeIcon(kBankImage);
    // The tree has two levels: each folder becomes a top-level node and each of its banks a child,
    // in the order ListBankTree returns them.
    for (const wordbank::BankFolder& folder : wordbank::ListBankTree(paths_.WordDir())) {
        auto* folder_node = new QTreeWidgetItem(t1_, {QString::fromStdString(folder.name)});
        folder_node->setIcon(0, folder_icon);
        for (const std::string& bank : folder.banks) {
            auto* bank_node = new QTreeWidgetItem(folder_node, {QString::fromStdString(bank)});
            bank_node->setIcon(0, bank_icon);
        }
    }
}

void Form1::T1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    // Kept even for a folder click, so SelectedBank reports the node clicked last and rejects it
    // when it is a folder.
    clicked_node_ = node;
    node->setExpanded(!node->isExpanded());
    if (!node->parent()) return;  // a folder node only opens or closes
    // A bank is named by its folder's text and its own, the same pair SelectedBank builds.
    session_->OpenBank({node->parent()->text(0).toStdString(), node->text(0).toStdString()});
}

std::optional<BankRef> Form1::SelectedBank() const {
    const QTreeWidgetItem* node = clicked_node_;
    // No click yet, or a folder clicked last, gives no bank.
    if (!node || !node->parent()) return std::nullopt;
    return BankRef{node->parent()->text(0).toStdString(), node->text(0).toStdString()};
}

}  // namespace lintora::app
