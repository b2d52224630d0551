// The form's three grids as assistive technology reads them: tables named by their pages, headed
// by the stat labels and item places and by the column captions, every cell named by what it shows.
#include "FormFixture.h"
#include "SlotOffsets.h"
#include "platform/GridAccessible.h"
#include "tests/AccessibleAnnouncements.h"

#include <QAccessible>

#include <optional>
#include <vector>

namespace {

class AccessibleGridsTest : public FormTest {
protected:
    QAccessibleInterface* TableOf(int n) const { return QAccessible::queryAccessibleInterface(Grid(n)); }
};

TEST_F(AccessibleGridsTest, EachGridIsATableNamedByItsPageWithItsHeaders)
{
    struct Case {
        int grid;
        const char* name;
        int rows, columns;
        std::vector<const char*> columnHeaders;
        const char* firstRowHeader;
        const char* lastRowHeader;
    };
    const Case cases[] = {
        {1, "クレス設定", 24, 1, {"値"}, "LV", "★の数"},
        {2, "仲間キャラ設定", 19, 1, {"値"}, "LV", "そのた2"},
        {3, "イベント・アイテム", 320, 3, {"Code", "数", "アイテム名"}, "持物001", "持物320"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* table = TableOf(c.grid);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->role(), QAccessible::Table);
        EXPECT_EQ(table->text(QAccessible::Name), QString::fromUtf8(c.name));
        QAccessibleTableInterface* t = table->tableInterface();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rowCount(), c.rows);
        EXPECT_EQ(t->columnCount(), c.columns);
        for (int col = 0; col < c.columns; ++col)
            EXPECT_EQ(t->columnDescription(col), QString::fromUtf8(c.columnHeaders[static_cast<std::size_t>(col)]));
        EXPECT_EQ(t->rowDescription(0), QString::fromUtf8(c.firstRowHeader));
        EXPECT_EQ(t->rowDescription(c.rows - 1), QString::fromUtf8(c.lastRowHeader));
    }
}

TEST_F(AccessibleGridsTest, EveryCellReadsAsTheGridShowsIt)
{
    Open(SrmBuilder().Pattern().Valid(1).WriteTo(dir, "pattern.srm"));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        TStrColGrid* grid = Grid(n);
        QAccessibleTableInterface* t = TableOf(n)->tableInterface();
        for (int row = 0; row < t->rowCount(); ++row) {
            for (int col = 0; col < t->columnCount(); ++col) {
                QAccessibleInterface* cell = t->cellAt(row, col);
                ASSERT_NE(cell, nullptr);
                ASSERT_EQ(cell->text(QAccessible::Name), grid->Cells(col + 1, row + 1)) << row << "," << col;
            }
        }
    }
    // The pattern gives the inventory's names: the reading is of real items, not of empty places.
    EXPECT_NE(TableOf(3)->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QString());
}

// ---- announcements ----

using testing_support::Announcement;
using testing_support::AnnouncementListener;
using testing_support::Announcements;

// Qt raises announcements only while assistive technology listens, as on the accessibility bus (the
// run app.grids_accessibility_bus); offscreen nobody listens and these skip.
class GridAnnouncementsTest : public AccessibleGridsTest {
protected:
    void SetUp() override
    {
        AccessibleGridsTest::SetUp();
        listener.emplace();
        AnnouncementListener::AwaitBridge();
        if (HasFatalFailure())
            return;
        if (!AnnouncementListener::Listening())
            GTEST_SKIP() << "no assistive technology listens";
        Open(SrmBuilder()
                 .Valid(1)
                 .Valid(2)
                 .Put(1, slot::kLeadLevel, 1, 12)
                 .Put(2, slot::kLeadLevel, 1, 34)
                 .WriteTo(dir, "two.srm"));
        Announcements().clear();
    }
    void TearDown() override
    {
        listener.reset();
        AccessibleGridsTest::TearDown();
    }
    // Whether the cell of grid n at (col, row) was announced renamed since the last clear.
    bool Renamed(int n, int col, int row) const
    {
        auto* table = dynamic_cast<GridAccessible*>(TableOf(n));
        QAccessibleInterface* cell = table->child(table->IndexOf(col, row));
        for (const Announcement& heard : Announcements())
            if (heard.type == QAccessible::NameChanged && heard.target == cell)
                return true;
        return false;
    }

    std::optional<AnnouncementListener> listener;
};

TEST_F(GridAnnouncementsTest, EveryWayACellChangesIsAnnounced)
{
    using savedata::kCodeColumn, savedata::kCountColumn, savedata::kNameColumn, savedata::kValueColumn;
    // A code typed into the inventory: the code and the name that follows it.
    TypeIntoCell(3, kCodeColumn, 1, QStringLiteral("5"));
    EXPECT_TRUE(Renamed(3, kCodeColumn, 1));
    EXPECT_TRUE(Renamed(3, kNameColumn, 1));

    // F11 fills the inventory; the rows in view are announced.
    Announcements().clear();
    prompter.QueueAnswer(MessageAnswer::Yes);
    Key(Qt::Key_F11);
    EXPECT_TRUE(Renamed(3, kCountColumn, 2));
    EXPECT_TRUE(Renamed(3, kNameColumn, 2));

    // A preset on the lead page.
    ShowPage(0);
    Announcements().clear();
    Button("btnStatus2")->click();
    EXPECT_TRUE(Renamed(1, kValueColumn, 1));

    // A slot switch brings the other slot's level.
    Announcements().clear();
    SwitchSlot(2);
    EXPECT_EQ(Cell(1, kValueColumn, 1), QStringLiteral("34"));
    EXPECT_TRUE(Renamed(1, kValueColumn, 1));
}

// Return closes the editor and the focus goes back to the grid: what is heard last is the cell,
// holding its new text, not the table (a screen reader would read the table's name and size again),
// and so after every later edit.
TEST_F(GridAnnouncementsTest, AFinishedEditFocusesTheCellWithItsNewText)
{
    using savedata::kCountColumn, savedata::kValueColumn;
    struct Case {
        int grid, col, row;
        const char* typed;
    };
    const Case cases[] = {{1, kValueColumn, 2, "9502"}, {3, kCountColumn, 1, "7"}, {3, kCountColumn, 2, "8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* table = dynamic_cast<GridAccessible*>(TableOf(c.grid));
        FocusCell(c.grid, c.col, c.row);
        Keys(QString::fromLatin1(c.typed));
        Announcements().clear();
        Key(Qt::Key_Return);
        const Announcement* lastFocus = nullptr;
        for (const Announcement& heard : Announcements())
            if (heard.type == QAccessible::Focus)
                lastFocus = &heard;
        ASSERT_NE(lastFocus, nullptr);
        EXPECT_EQ(lastFocus->target, table->child(table->IndexOf(c.col, c.row)));
        EXPECT_EQ(lastFocus->target->text(QAccessible::Name), QString::fromLatin1(c.typed));
    }
}

}  // namespace
