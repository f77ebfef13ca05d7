// Menu bar and toolbar of the main window.
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/window/art.h"
#include "app/window/form1.h"
#include "app/window/twips.h"
#include "cards/dialog/print_cards_dialog.h"
#include "help/web_links.h"

namespace lintora::app {

void Form1::BuildMenus() {
    QMenu* file = menuBar()->addMenu("文件(&F)");
    menu_cards_ = file->addAction("制作单词卡片");
    menu_cards_->setShortcut(QKeySequence("Ctrl+C"));
    menu_cards_->setEnabled(false);
    menu_word_list_ = file->addAction("生成单词文本");
    menu_word_list_->setShortcut(QKeySequence("Ctrl+T"));
    menu_word_list_->setEnabled(false);
    connect(menu_cards_, &QAction::triggered, this, &Form1::MakeWordCards);
    // Printable cards follow the card command's availability (a bank open, no recording).
    QAction* print_cards = new QAction("打印单词卡片…", file);
    file->insertAction(menu_word_list_, print_cards);
    print_cards->setEnabled(false);
    connect(menu_cards_, &QAction::enabledChanged, print_cards, &QAction::setEnabled);
    connect(print_cards, &QAction::triggered, this, [this] {
        cards::PrintCardsDialog::Context hooks;
        hooks.choose_folder = dialog_hooks_.choose_folder;
        cards::PrintWordCards(
            this, state_, [this] { ApplyRange(); }, std::move(hooks));
    });
    connect(menu_word_list_, &QAction::triggered, this, &Form1::SaveWordList);
    // Renders the recording straight to a file, without playing it; available whenever the
    // word list is.
    menu_quick_mp3_ = file->addAction("快速生成 MP3");
    menu_quick_mp3_->setEnabled(false);
    connect(menu_quick_mp3_, &QAction::triggered, this, &Form1::QuickMp3);
    // The whole bank for KDE's trainers; offered whenever the word list is.
    menu_kvtml_ = file->addAction("导出为 KVTML…");
    connect(menu_kvtml_, &QAction::triggered, this, &Form1::ExportKvtml);
    // The whole bank as an Anki deck, offered with the KVTML list.
    menu_anki_ = file->addAction("导出为 Anki 卡组…");
    connect(menu_anki_, &QAction::triggered, this, &Form1::ExportAnkiDeck);
    // Spaced review of the open bank: the words due today, asked or rendered as a lesson.
    menu_review_ = file->addAction("今日复习");
    menu_review_->setShortcut(QKeySequence("Ctrl+R"));
    connect(menu_review_, &QAction::triggered, this, &Form1::OpenReview);
    menu_review_mp3_ = file->addAction("今日复习 MP3");
    connect(menu_review_mp3_, &QAction::triggered, this, &Form1::ReviewMp3);
    // Drills that ask the learner, graded into the same review; Ctrl+T was already the word
    // list's.
    menu_practice_ = file->addAction("练习");
    menu_practice_->setShortcut(QKeySequence("Ctrl+L"));
    connect(menu_practice_, &QAction::triggered, this, &Form1::OpenPractice);
    menu_dictation_ = file->addAction("听写 MP3 与答题纸…");
    connect(menu_dictation_, &QAction::triggered, this, &Form1::DictationFiles);
    // These need an open bank, as the word list does: offered exactly when it is.
    for (QAction* follower : {menu_kvtml_, menu_anki_, menu_review_, menu_review_mp3_,
                              menu_practice_, menu_dictation_}) {
        follower->setEnabled(false);
        connect(menu_word_list_, &QAction::enabledChanged, follower, &QAction::setEnabled);
    }
    file->addSeparator();
    // A word list of the learner's own, made into a bank of the folder "新增词库".
    QAction* import = file->addAction("导入词表…");
    connect(import, &QAction::triggered, this, &Form1::ImportWordList);
    file->addSeparator();
    // The web pages exist only where the build names a real site.
    const QString site = help::ConfiguredSite();
    if (!site.isEmpty()) {
        QAction* download = file->addAction("词库下载");
        download->setShortcut(QKeySequence("Ctrl+W"));
        connect(download, &QAction::triggered, this,
                [site] { help::OpenWebPage(help::DownloadPageUrl(site)); });
        file->addSeparator();
    }
    QAction* exit = file->addAction("退出");
    exit->setShortcut(QKeySequence("Ctrl+E"));
    connect(exit, &QAction::triggered, this, &Form1::ExitProgram);

    BuildVoiceMenu();

    QMenu* help_menu = menuBar()->addMenu("帮助(&H)");
    QAction* help_page = help_menu->addAction("查看帮助");
    help_page->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help_page, &QAction::triggered, this, &Form1::ShowHelp);
    if (!site.isEmpty()) {
        QAction* home = help_menu->addAction("访问作者主页");
        home->setShortcut(QKeySequence("Ctrl+P"));
        connect(home, &QAction::triggered, this,
                [site] { help::OpenWebPage(help::HomePageUrl(site)); });
    }
    QAction* tips = help_menu->addAction("操作指南");
    tips->setShortcut(QKeySequence("Ctrl+Y"));
    connect(tips, &QAction::triggered, this, &Form1::ShowTips);
}

void Form1::BuildToolbar(QWidget* frame) {
    toolbar1_ = new QToolBar(frame);
    // The designed height (570 twips) is 2 pixels short of image plus caption in the CJK font;
    // the toolbar takes the rest of the frame's inside instead.
    toolbar1_->setGeometry(Px(60), Px(120), Px(7215), Px(735) - Px(120) - 1);
    toolbar1_->setMovable(false);
    toolbar1_->setFloatable(false);
    toolbar1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The images are drawn at 32 x 32 and shown at the size that lets image and caption fit the
    // toolbar's designed height.
    toolbar1_->setIconSize(QSize(16, 16));
    QFont caption_font = toolbar1_->font();
    caption_font.setPixelSize(11);  // the CJK font's tall lines would not fit otherwise
    toolbar1_->setFont(caption_font);
    toolbar1_->setContentsMargins(0, 0, 0, 0);
    if (toolbar1_->layout()) toolbar1_->layout()->setContentsMargins(0, 0, 0, 0);
    toolbar1_->setStyleSheet("QToolButton { padding: 0px 4px; margin: 0px; }");

    struct ButtonDesign {
        int index;  // 0 for a separator
        const char* caption;
        const char* image;
    };
    const ButtonDesign buttons[] = {
        {1, "播放", "tool_play"}, {2, "停止", "tool_stop"},    {0, nullptr, nullptr},
        {4, "后退", "tool_back"}, {5, "前进", "tool_forward"}, {0, nullptr, nullptr},
        {8, "帮助", "tool_help"},
    };
    for (const ButtonDesign& button : buttons) {
        if (button.index == 0) {
            toolbar1_->addSeparator();
            continue;
        }
        tool_[button.index] =
            toolbar1_->addAction(ArtIcon(button.image, QSize(32, 32)), button.caption);
    }
    // Nothing plays or steps before a bank is open; stop has nothing to stop.  The clicks go to
    // the player (form1_player.cpp).
    for (int index : {1, 2, 4, 5}) tool_[index]->setEnabled(false);
}

}  // namespace lintora::app
