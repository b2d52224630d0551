// Draws the form as a player sees it, a save in progress open, page by page into PNG files in the
// folder it is given, and prints the faces its captions and grids are drawn in. The look tests start
// it once for each locale, desktop theme and style, which take effect only when set before a
// program starts.
#include "app/FormLook.h"
#include "app/FrmMain.h"
#include "app/ScriptedPrompter.h"
#include "controls/StrCGrid.h"
#include "platform/InplaceEdit.h"
#include "tests/ShowcaseSave.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRawFont>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

// A face by its own bytes, not by the name fontconfig gives it in the user's language.
QString Face(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray names = QCryptographicHash::hash(raw.fontTable("name"), QCryptographicHash::Sha1);
    return raw.familyName() + QStringLiteral(" ") + raw.styleName() + QStringLiteral(" ") +
           QString::fromLatin1(names.toHex().left(12));
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString save = folder.filePath(QStringLiteral("showcase.srm"));
    const std::vector<std::uint8_t> bytes = showcase::ShowcaseSave();
    QFile file(save);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        return 3;
    file.close();

    // What the desktop's settings gave the application, so a test knows they took effect.
    const bool darkDesktop = QApplication::palette().color(QPalette::Window).lightness() < 128;
    std::printf("desktop style: %s\n", qPrintable(QApplication::style()->name()));
    std::printf("desktop palette: %s\n", darkDesktop ? "dark" : "light");

    FormLook::UseForApplication();
    ScriptedPrompter prompter;
    TFrmMain form(prompter);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitFor([&] { return form.PagesBuilt(); }))
        return 4;
    prompter.QueueOpen(save);
    form.findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
    if (!prompter.messages.empty())
        return 5;

    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("pCtrl"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        if (!form.grab().save(folder.filePath(QStringLiteral("page%1.png").arg(page + 1))))
            return 6;
    }
    std::printf("scale: %g\n", form.devicePixelRatio());
    // Where each grid's fixed cells lie in the pictures, for the look of their raised edges.
    for (const char* name : {"sGrid1", "sGrid2", "sGrid3"}) {
        const auto* grid = form.findChild<TStrColGrid*>(QString::fromLatin1(name));
        int page = 0;
        while (page < pages->count() && !pages->widget(page)->isAncestorOf(grid))
            ++page;
        std::printf("fixed cells %s: %d", name, page + 1);
        for (int row = 0; row < grid->RowCount(); ++row) {
            for (int col = 0; col < grid->ColCount(); ++col) {
                const QRect cell = grid->CellRect(col, row).ToQRect();
                if ((col >= grid->FixedCols() && row >= grid->FixedRows()) || cell.isEmpty() ||
                    !grid->viewport()->rect().contains(cell))
                    continue;
                const QPoint at = grid->viewport()->mapTo(&form, cell.topLeft());
                std::printf(" %d,%d,%d,%d", at.x(), at.y(), cell.width(), cell.height());
            }
        }
        std::printf("\n");
    }

    // The lead grid with its editor open on the second value, as a player sees it who clicks the
    // cell and types a digit: first the focus frame is drawn on the cell, then the editor opens over
    // it. The picture is the X server's, what the window shows: a grab of the form would draw the
    // whole form anew and so never show what a repaint of too small an area leaves behind.
    pages->setCurrentIndex(0);
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return 7;
    auto* lead = form.findChild<TStrColGrid*>(QStringLiteral("sGrid1"));
    const QRect edited = lead->CellRect(1, 2).ToQRect();
    QTest::mouseClick(lead->viewport(), Qt::LeftButton, Qt::NoModifier, edited.center());
    QTest::qWait(100);
    // Where the platform activates no window (Wayland), nothing holds the focus: the grid the click
    // went to takes the key.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : lead, Qt::Key_5);
    QTest::qWait(100);
    if (!lead->InplaceEditor() || !lead->InplaceEditor()->isVisible() || lead->Row() != 2)
        return 7;
    const QPoint editedAt = lead->viewport()->mapTo(&form, edited.topLeft());
    std::printf("edited cell: %d,%d,%d,%d\n", editedAt.x(), editedAt.y(), edited.width(), edited.height());
    // The form's client area in the screen's picture: the window's own origin, in device pixels.
    QPixmap shown = form.screen()->grabWindow(form.winId());
    // A Wayland client cannot read what the compositor shows; there the form's own drawing stands in.
    if (shown.isNull())
        shown = form.grab();
    if (!shown.save(folder.filePath(QStringLiteral("editing.png"))))
        return 6;

    std::printf("form face: %s\n", qPrintable(Face(form.font())));
    const auto* grid = form.findChild<TStrColGrid*>(QStringLiteral("sGrid1"));
    std::printf("grid face: %s\n", qPrintable(Face(grid->Font().ToQFont())));
    return 0;
}
