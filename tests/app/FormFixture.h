#pragma once

#include "QtPrint.h"
#include "SrmBuilder.h"
#include "app/FrmMain.h"
#include "app/ScriptedPrompter.h"
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "testsupport/FaultInjectingFileServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The whole main form, shown and active offscreen, with the scripted prompter and file services
// that pass through to the real ones unless a test injects a fault.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TFrmMain>(prompter, files);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The form builds its second and third pages in the event loop's next pass after its first
        // paint; the tests find those pages' controls by name, so they start once they are there.
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->PagesBuilt(); }));
    }
    void TearDown() override { form.reset(); }

    // ---- controls by name ----
    template <typename T>
    T* Control(const QString& name) const
    {
        T* control = form->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    TStrColGrid* Grid(int n) const { return Control<TStrColGrid>(QStringLiteral("sGrid%1").arg(n)); }
    TplEdit* Box(int n) const { return Control<TplEdit>(QStringLiteral("txtValue%1").arg(n)); }
    TCheckListBox* List(const char* name) const { return Control<TCheckListBox>(QString::fromLatin1(name)); }
    QAction* Menu(const char* name) const { return Control<QAction>(QString::fromLatin1(name)); }
    QPushButton* Button(const char* name) const { return Control<QPushButton>(QString::fromLatin1(name)); }
    QLabel* Label(const QString& name) const { return Control<QLabel>(name); }
    QComboBox* Combo(const char* name) const { return Control<QComboBox>(QString::fromLatin1(name)); }
    QRadioButton* Radio(int n) const { return Control<QRadioButton>(QStringLiteral("rdoChara%1").arg(n)); }
    QString Cell(int grid, int col, int row) const { return Grid(grid)->Cells(col, row); }
    void ShowPage(int index) const { Control<QTabWidget>(QStringLiteral("pCtrl"))->setCurrentIndex(index); }

    // ---- commands as the user gives them ----
    void Open(const QString& path)
    {
        prompter.QueueOpen(path);
        Menu("mnuOpen")->trigger();
    }
    void SaveAnswering(MessageAnswer answer)
    {
        prompter.QueueAnswer(answer);
        Menu("mnuSave")->trigger();
    }
    void SwitchSlot(int n) { Menu(QStringLiteral("mnuSave%1").arg(n).toLatin1().constData())->trigger(); }
    // The radio button as a click checks it.
    void ChoosePosition(int n) { Radio(n)->click(); }
    // A character chosen in the drop-down list as the user does: the index changes, then activated.
    void ChooseCharacter(int index)
    {
        QComboBox* combo = Combo("cmbChara");
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // A mouse click on an entry of a check-list box (on its text, not on its check box).
    void ClickEntry(TCheckListBox* list, int index)
    {
        const QRect rect = list->visualItemRect(list->item(index));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 4, rect.center().y()));
    }
    // The user toggles an entry's check box with the space key.
    void ToggleEntry(TCheckListBox* list, int index)
    {
        list->setFocus();
        list->setCurrentRow(index);
        QTest::keyClick(list, Qt::Key_Space);
    }

    // ---- keys to whatever holds the focus, as typing does ----
    // A user's keys come one event-loop turn apart, so what a key queues (the editor's text
    // limit) is in force for the next one.
    static void Keys(const QString& text)
    {
        for (QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }
    // Puts the grid's current cell on (col, row) with the keyboard focus in the grid.
    void FocusCell(int grid, int col, int row)
    {
        TStrColGrid* g = Grid(grid);
        ShowPage(grid - 1);
        g->setFocus();
        g->FocusCell(col, row);
    }
    // Types into a cell and finishes with Enter, as the user does.
    void TypeIntoCell(int grid, int col, int row, const QString& text)
    {
        FocusCell(grid, col, row);
        Keys(text);
        Key(Qt::Key_Return);
    }
    // Replaces an edit box's text by typing; txtValue1 is on the first page, the others on the third.
    void TypeIntoBox(int n, const QString& text)
    {
        ShowPage(n == 1 ? 0 : 2);
        TplEdit* box = Box(n);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    savedata::FaultInjectingFileServices files;
    std::unique_ptr<TFrmMain> form;
};
