// The editor's first page as a Qt developer would build it with stock widgets: the same menus, page
// control, stat table in the grids' fixed-pitch face, checkable skill list, group box, labels,
// buttons, combo box and edit box at the form's places, Qt's Japanese texts and a lock file; pages
// 2 and 3 empty. Takes the form's family (argv[1]) and the grids' (argv[2]) at 12 pixels, and quits
// after its first paint.
#include "FirstPaint.h"
#include "savedata/NameTables.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>

#include <string_view>

namespace {

// The length goes along because a string_view need not end in a zero byte.
QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Starts from the application's current font, so a null or empty family changes only the size. The
// order of calls in main matters: the form's font is set first, so a missing argv[2] gives the
// table the form's family.
QFont FontOf(const char* family)
{
    QFont font = QApplication::font();
    if (family != nullptr && *family != '\0')
        font.setFamilies({QString::fromUtf8(family)});
    // Pixels rather than points, so the screen's resolution does not change the size against the
    // pixel geometry used below.
    font.setPixelSize(12);
    return font;
}

// Builds the page without layouts, each widget at fixed coordinates relative to its parent, so
// those inside the group box count from the box's corner. Every widget gets its parent on
// construction and is deleted with it; the page itself has no parent until addTab takes it over.
QWidget* BuildLeadPage(const QFont& tableFont)
{
    auto* page = new QWidget;

    auto* stats = new QTableWidget(24, 1, page);
    stats->setGeometry(10, 12, 132, 276);
    stats->setFont(tableFont);
    stats->setHorizontalHeaderLabels({QStringLiteral("値")});
    QStringList labels;
    for (std::string_view label : savedata::StatLabels)
        labels << Text(label);
    stats->setVerticalHeaderLabels(labels);
    stats->verticalHeader()->setFixedWidth(60);
    // At 16 pixels a row the 24 rows need 384, more than the table's height of 276, so it scrolls.
    // Across, the header's 60 and the column's 50 leave 22 of the 132 for frame and scroll bar.
    stats->verticalHeader()->setDefaultSectionSize(16);
    stats->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stats->horizontalHeader()->setFixedHeight(16);
    stats->setColumnWidth(0, 50);
    for (int row = 0; row < stats->rowCount(); ++row) {
        // A table cell has no item until one is set; setItem hands it over to the table.
        auto* item = new QTableWidgetItem(QStringLiteral("0"));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        stats->setItem(row, 0, item);
    }

    auto* skills = new QGroupBox(QStringLiteral("特技・奥義"), page);
    skills->setGeometry(152, 7, 242, 131);
    auto* list = new QListWidget(skills);
    list->setGeometry(12, 18, 162, 100);
    for (std::string_view name : savedata::SkillNames) {
        // Naming the list as parent appends the item and gives the list ownership, so no addItem
        // follows.
        auto* item = new QListWidgetItem(Text(name), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The list draws a check box only for an item that has a check state, so setting Unchecked
        // is what makes the empty box appear.
        item->setCheckState(Qt::Unchecked);
        // Only the height counts here: 12 pixels a row, about eight rows in the list's 100.
        item->setSizeHint(QSize(0, 12));
    }
    list->setCurrentRow(0);
    auto* selectAll = new QPushButton(QStringLiteral("全選択"), skills);
    selectAll->setGeometry(180, 18, 49, 25);
    selectAll->setEnabled(false);
    auto* clearAll = new QPushButton(QStringLiteral("全解除"), skills);
    clearAll->setGeometry(180, 46, 49, 25);
    clearAll->setEnabled(false);
    auto* masteryLabel = new QLabel(QStringLiteral("修得率 :"), skills);
    masteryLabel->move(180, 83);
    auto* mastery = new QLineEdit(QStringLiteral("0"), skills);
    mastery->setGeometry(180, 98, 35, 20);
    mastery->setAlignment(Qt::AlignRight);
    mastery->setMaxLength(3);
    mastery->setEnabled(false);
    auto* percent = new QLabel(QStringLiteral("%"), skills);
    percent->move(221, 103);

    auto* titleLabel = new QLabel(QStringLiteral("肩書き名称 :"), page);
    titleLabel->move(160, 158);
    auto* title = new QComboBox(page);
    title->setGeometry(232, 154, 145, 20);
    for (std::string_view name : savedata::TitleNames)
        title->addItem(Text(name));
    title->setMaxVisibleItems(15);

    const char* const presets[] = {"能力推奨", "能力最強", "能力最弱"};
    for (int k = 0; k < 3; ++k) {
        // The tops come to 206, 234 and 262: buttons 25 high at a step of 28, with 3 pixels
        // between them.
        auto* button = new QPushButton(QString::fromUtf8(presets[k]), page);
        button->setGeometry(152, 206 + 28 * k, 65, 25);
        button->setEnabled(false);
    }

    for (int slot = 0; slot < 7; ++slot) {
        // Slots 0 to 6 take labels 12 to 18 of the stat table, so these captions depend on the
        // order of that table.
        const std::string_view stat = savedata::StatLabels[12 + static_cast<std::size_t>(slot)];
        auto* caption = new QLabel(Text(stat) + QStringLiteral(" :"), page);
        caption->setGeometry(232, 191 + 14 * slot, 48, 12);
        // A label normally lets its parent's background show through; without this the grey Window
        // colour set below would not be painted.
        caption->setAutoFillBackground(true);
        QPalette palette = caption->palette();
        palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        caption->setPalette(palette);
        auto* name = new QLabel(QStringLiteral("（なし）"), page);
        name->move(288, 191 + 14 * slot);
    }
    return page;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Set before any widget exists, so that all of them start out with this font.
    QApplication::setFont(FontOf(argc > 1 ? argv[1] : nullptr));

    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QLockFile lock(QDir(runtime).filePath(QStringLiteral("EX_Mutex")));
    // Waits for nothing: if the lock is held elsewhere, the probe ends with 1 before building a
    // window and prints no measurement. Otherwise the lock is held until main returns.
    if (!lock.tryLock(0))
        return 1;
    // installTranslator does not take ownership, so the translator lives in main, past the end of
    // the event loop. If the load fails, the start goes on with Qt's own texts.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("SFC版 ソルメリカ セーブ変更ツール"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    // The empty handlers give the actions their shortcuts without any work behind them.
    file->addAction(QStringLiteral("ファイルを開く(&O)"), QKeySequence::Open, [] {});
    file->addAction(QStringLiteral("データ保存(&S)"), QKeySequence::Save, [] {})->setEnabled(false);
    file->addSeparator();
    file->addAction(QStringLiteral("終了(&X)"), &window, &QWidget::close);
    QMenu* slotMenu = window.menuBar()->addMenu(QStringLiteral("セーブ選択(&V)"));
    for (const char* caption : {"セーブ1(&1）", "セーブ2(&2）", "セーブ3(&3）"}) {
        QAction* action = slotMenu->addAction(QString::fromUtf8(caption));
        action->setCheckable(true);
        action->setEnabled(false);
    }

    auto* client = new QWidget;
    // The fixed size makes the window's size follow from its content. The tab control starts at 5
    // and is 326 high, so it ends exactly at 331.
    client->setFixedSize(413, 331);
    auto* pages = new QTabWidget(client);
    pages->setGeometry(0, 5, 413, 326);
    pages->addTab(BuildLeadPage(FontOf(argc > 2 ? argv[2] : nullptr)), QStringLiteral("クレス設定"));
    pages->addTab(new QWidget, QStringLiteral("仲間キャラ設定"));
    pages->addTab(new QWidget, QStringLiteral("イベント・アイテム"));
    window.setCentralWidget(client);

    // Installed before show, so that no paint event can come ahead of the filter.
    QuitAfterFirstPaint probe(&window);
    window.show();
    return QApplication::exec();
}
