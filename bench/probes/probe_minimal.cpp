// What a Qt developer would write for a window of the same frame: a main window with a menu bar
// and three empty pages, in the editor's face (argv[1]) at 12 pixels, quitting after its first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QFont font = QApplication::font();
    if (argc > 1)
        font.setFamilies({QString::fromUtf8(argv[1])});
    font.setPixelSize(12);
    QApplication::setFont(font);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("SFC版 ソルメリカ セーブ変更ツール"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QStringLiteral("ファイルを開く(&O)"));
    file->addAction(QStringLiteral("データ保存(&S)"));
    file->addSeparator();
    file->addAction(QStringLiteral("終了(&X)"));
    QMenu* slotMenu = window.menuBar()->addMenu(QStringLiteral("セーブ選択(&V)"));
    for (const char* caption : {"セーブ1(&1）", "セーブ2(&2）", "セーブ3(&3）"})
        slotMenu->addAction(QString::fromUtf8(caption));
    auto* pages = new QTabWidget;
    for (const char* caption : {"クレス設定", "仲間キャラ設定", "イベント・アイテム"})
        pages->addTab(new QWidget, QString::fromUtf8(caption));
    window.setCentralWidget(pages);
    window.resize(413, 331);

    QuitAfterFirstPaint probe(&window);
    window.show();
    return QApplication::exec();
}
