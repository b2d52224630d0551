// TplEdit: alignment, digits-only typing, the length limit that never cuts, and the window
// rebuild that a changed setting causes.

#include "controls/plEdit.h"

#include "QStringPrint.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Leftmost and rightmost columns holding text pixels (darker than the box's light background).
struct InkSpan {
    int left = -1;
    int right = -1;
};

InkSpan InkOf(TplEdit& box)
{
    const QImage img = box.grab().toImage();
    InkSpan span;
    // Skip the frame: only the middle rows and the inner columns hold text.
    for (int x = 3; x < img.width() - 3; ++x) {
        for (int y = img.height() / 4; y < img.height() * 3 / 4; ++y) {
            if (qGray(img.pixel(x, y)) < 100) {
                if (span.left < 0)
                    span.left = x;
                span.right = x;
            }
        }
    }
    return span;
}

}  // namespace

TEST(plEdit, NewBoxIsRightAlignedDigitsOnly)
{
    TplEdit box;
    EXPECT_EQ(box.Alignment(), taRightJustify);
    EXPECT_TRUE(box.NumOnly());
    EXPECT_EQ(box.WindowStyle(), TplEdit::ES_RIGHT | TplEdit::ES_NUMBER);
    EXPECT_EQ(box.RebuildCount(), 0);

    box.resize(120, 24);
    box.setText(QStringLiteral("123"));
    const InkSpan ink = InkOf(box);
    ASSERT_GE(ink.left, 0);
    EXPECT_GT(ink.left, box.width() / 2);  // the number sits at the right edge
}

// Typed characters and text committed by an input method go in by one rule: each character
// passes the digits-only rule on its own, and what passes goes in up to the limit.
TEST(plEdit, TypedOrComposedTextObeysNumOnlyAndTheLimit)
{
    struct Case {
        const char* what;
        bool numOnly;
        int maxLength;
        const char* initial;
        const char* input;
        const char* expected;
        bool typeable;  // the keyboard of the test can type it
    };
    const Case cases[] = {
        {"letters refused", true, 0, "", "1a2B-3 ", "123", true},
        {"letters taken without NumOnly", false, 0, "", "1a2B", "1a2B", true},
        {"limit refuses growth", true, 3, "", "12345", "123", true},
        {"loaded text beyond the limit is not cut, nor grown", true, 3, "98765", "1", "98765", true},
        {"limit without NumOnly", false, 2, "", "abc", "ab", true},
        {"limit after some text", true, 3, "1", "2345", "123", true},
        {"full-width digits are not digits", true, 0, "5", "\uff11", "5", false},
    };
    for (const Case& c : cases) {
        for (bool composed : {false, true}) {
            if (!composed && !c.typeable)
                continue;
            TplEdit box;
            box.SetNumOnly(c.numOnly);
            box.SetMaxLength(c.maxLength);
            box.setText(QString::fromUtf8(c.initial));
            box.setCursorPosition(box.text().size());
            if (composed) {
                QInputMethodEvent commit;
                commit.setCommitString(QString::fromUtf8(c.input));
                QApplication::sendEvent(&box, &commit);
            } else {
                QTest::keyClicks(&box, QString::fromUtf8(c.input));
            }
            EXPECT_EQ(box.text(), QString::fromUtf8(c.expected)) << c.what << (composed ? " (composed)" : " (typed)");
        }
    }
}

TEST(plEdit, LimitLetsEditingGoOnBelowIt)
{
    TplEdit box;
    box.SetMaxLength(3);
    box.setText(QStringLiteral("98765"));
    box.setCursorPosition(5);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("987"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, QStringLiteral("12"));
    EXPECT_EQ(box.text(), QStringLiteral("981"));
    // Typing over a selection replaces it, so it fits.
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("4"));
    EXPECT_EQ(box.text(), QStringLiteral("4"));
}

TEST(plEdit, PasteKeepsTheDigitsThatFit)
{
    TplEdit box;
    box.SetMaxLength(4);
    box.setText(QStringLiteral("7"));
    box.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("a1b2c3d4"));
    QTest::keySequence(&box, QKeySequence::Paste);
    EXPECT_EQ(box.text(), QStringLiteral("7123"));

    // The context menu's paste goes through the same rules.
    box.setText(QStringLiteral("5"));
    box.setCursorPosition(1);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &menuEvent);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
            paste = a;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_EQ(box.text(), QStringLiteral("5123"));
    menu->close();
}

TEST(plEdit, ChangedSettingRebuildsAndKeepsTheText)
{
    TplEdit box;
    box.resize(120, 24);
    box.setText(QStringLiteral("456"));

    // The same value does nothing.
    box.SetNumOnly(true);
    box.SetAlignment(taRightJustify);
    EXPECT_EQ(box.RebuildCount(), 0);

    box.SetNumOnly(false);
    EXPECT_EQ(box.RebuildCount(), 1);
    EXPECT_EQ(box.text(), QStringLiteral("456"));
    EXPECT_EQ(box.WindowStyle(), TplEdit::ES_RIGHT);
    box.setCursorPosition(3);
    QTest::keyClicks(&box, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("456x"));

    box.setText(QStringLiteral("456"));
    box.SetAlignment(taCenter);
    EXPECT_EQ(box.RebuildCount(), 2);
    EXPECT_EQ(box.text(), QStringLiteral("456"));
    EXPECT_EQ(box.WindowStyle(), TplEdit::ES_CENTER);
    const InkSpan ink = InkOf(box);
    ASSERT_GE(ink.left, 0);
    const int leftGap = ink.left;
    const int rightGap = box.width() - 1 - ink.right;
    EXPECT_LE(std::abs(leftGap - rightGap), 4) << leftGap << " " << rightGap;

    box.SetAlignment(taLeftJustify);
    EXPECT_EQ(box.WindowStyle(), TplEdit::ES_LEFT);
    EXPECT_LT(InkOf(box).right, box.width() / 2);
}

TEST(plEdit, ImeModeDisableTurnsTheInputMethodOff)
{
    TplEdit box;
    EXPECT_TRUE(box.testAttribute(Qt::WA_InputMethodEnabled));
    box.SetImeMode(imDisable);
    EXPECT_EQ(box.ImeMode(), imDisable);
    EXPECT_FALSE(box.testAttribute(Qt::WA_InputMethodEnabled));
    // Rebuilding the window keeps the mode.
    box.SetNumOnly(false);
    EXPECT_FALSE(box.testAttribute(Qt::WA_InputMethodEnabled));
}
