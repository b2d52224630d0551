// Mouse clicks on the check-list boxes of the whole form: a press on an entry's check box selects
// that entry before the toggle is reported, and only the left button selects or toggles.
#include "FormFixture.h"
#include "SlotOffsets.h"

#include <ostream>
#include <string>

namespace {

constexpr int kPast = 1, kFuture = 2;  // the world state's low nibble

class ListClickTest : public FormTest {
protected:
    // The check box of an entry, where the list's style draws it; the list scrolls the entry into
    // view first, as the user would.
    static QPoint CheckBoxOf(TCheckListBox* list, int index)
    {
        list->scrollToItem(list->item(index));
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualItemRect(list->item(index));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    }
    static QPoint TextOf(TCheckListBox* list, int index)
    {
        list->scrollToItem(list->item(index));
        const QRect rect = list->visualItemRect(list->item(index));
        return {rect.right() - 4, rect.center().y()};
    }
    static void Click(TCheckListBox* list, Qt::MouseButton button, QPoint at)
    {
        QTest::mouseClick(list->viewport(), button, {}, at);
        QApplication::processEvents();
    }
    // A save whose skills 0 and 4 hold the masteries 30 and 44, opened; skill 0 is selected.
    QString OpenSkills(const char* name)
    {
        const QString path = SrmBuilder()
                                 .Valid(1)
                                 .Put(1, slot::kMasteryTable + 0, 1, 30)
                                 .Put(1, slot::kMasteryTable + 4, 1, 44)
                                 .WriteTo(dir, name);
        Open(path);
        return path;
    }
};

// A mastery typed after the selection moved to "05 : 秋沙雨" lands in that skill, whatever way the
// user moved it; what was typed before stays with "01 : 虎牙破斬".
struct SkillSelectionCase {
    const char* name;
    const char* typedBefore;  // typed while skill 0 is selected; nullptr: nothing
    void (*selectSkill4)(TCheckListBox* skills);
    bool checksTheSkill;  // the way also toggles the skill's check mark
    const char* typedAfter;
};
void PrintTo(const SkillSelectionCase& c, std::ostream* os) { *os << c.name; }

class SkillSelectionTest : public ListClickTest, public testing::WithParamInterface<SkillSelectionCase> {
public:
    static void ClickTheCheckBox(TCheckListBox* skills) { Click(skills, Qt::LeftButton, CheckBoxOf(skills, 4)); }
    // Press on "01 : 虎牙破斬", drag with the button held to "05 : 秋沙雨", release there.
    static void DragTheSelection(TCheckListBox* skills)
    {
        auto at = [&](int index) {
            const QRect rect = skills->visualItemRect(skills->item(index));
            return QPoint(rect.right() - 4, rect.center().y());
        };
        QTest::mousePress(skills->viewport(), Qt::LeftButton, {}, at(0));
        QMouseEvent drag(QEvent::MouseMove, at(4), skills->viewport()->mapToGlobal(at(4)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(skills->viewport(), &drag);
        QTest::mouseRelease(skills->viewport(), Qt::LeftButton, {}, at(4));
    }
};

TEST_P(SkillSelectionTest, TypedMasteryLandsInTheSelectedSkill)
{
    const SkillSelectionCase& c = GetParam();
    const QString path = OpenSkills("skills.srm");
    TCheckListBox* skills = List("clstOugi");
    if (c.typedBefore != nullptr)
        TypeIntoBox(1, QString::fromLatin1(c.typedBefore));

    c.selectSkill4(skills);
    EXPECT_EQ(skills->Checked(4), c.checksTheSkill);
    ASSERT_EQ(skills->ItemIndex(), 4);
    EXPECT_EQ(form->SkillIndex(), 4);
    EXPECT_EQ(Box(1)->text(), "44");

    TypeIntoBox(1, QString::fromLatin1(c.typedAfter));
    SaveAnswering(MessageAnswer::Yes);
    const auto file = ReadBytes(path);
    EXPECT_EQ(FieldOf(file, 1, slot::kMasteryTable + 0, 1), c.typedBefore != nullptr ? std::stoul(c.typedBefore) : 30u);
    EXPECT_EQ(FieldOf(file, 1, slot::kMasteryTable + 4, 1), std::stoul(c.typedAfter));
    EXPECT_EQ(FieldOf(file, 1, slot::kSkillFlags + 4, 1), c.checksTheSkill ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, SkillSelectionTest,
                         testing::Values(SkillSelectionCase{"ClickingTheSkillsCheckBox", "55",
                                                            SkillSelectionTest::ClickTheCheckBox, true, "66"},
                                         SkillSelectionCase{"DraggingTheSelection", nullptr,
                                                            SkillSelectionTest::DragTheSelection, false, "77"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct WorldClickCase {
    const char* name;
    int storedState;
    int selectedBefore;
    int clicked;
    int savedState;
};

TEST_F(ListClickTest, ClickingAWorldStatesCheckBoxMakesThatStateTheSavedOne)
{
    const WorldClickCase cases[] = {
        {"future over past, past selected", kPast, 0, 1, kFuture},
        {"future over past, another entry selected", kPast, 5, 1, kFuture},
        {"past over future, future selected", kFuture, 1, 0, kPast},
        {"past over future, another entry selected", kFuture, 7, 0, kPast},
        {"unchecking the past leaves no state", kPast, 1, 0, 0},
    };
    for (const WorldClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = SrmBuilder()
                                 .Valid(1)
                                 .Put(1, slot::kWorldState, 1, 0x30 | c.storedState)
                                 .WriteTo(dir, QString::fromLatin1(c.name) + ".srm");
        Open(path);
        ShowPage(2);
        TCheckListBox* events = List("clstEvnt");
        events->SetItemIndex(c.selectedBefore);

        Click(events, Qt::LeftButton, CheckBoxOf(events, c.clicked));
        EXPECT_EQ(events->ItemIndex(), c.clicked);
        SaveAnswering(MessageAnswer::Yes);
        EXPECT_EQ(FieldOf(ReadBytes(path), 1, slot::kWorldState, 1), 0x30u | static_cast<unsigned>(c.savedState));
    }
}

TEST_F(ListClickTest, OnlyTheLeftButtonSelectsOrToggles)
{
    const QString path = OpenSkills("buttons.srm");
    TCheckListBox* skills = List("clstOugi");
    TypeIntoBox(1, "55");
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button == Qt::RightButton ? "right" : "middle");
        for (const QPoint at : {TextOf(skills, 4), CheckBoxOf(skills, 4)}) {
            Click(skills, button, at);
            QTest::mouseDClick(skills->viewport(), button, {}, at);
            EXPECT_EQ(skills->ItemIndex(), 0);
            EXPECT_EQ(skills->currentItem()->isSelected(), true);
            EXPECT_FALSE(skills->Checked(4));
            EXPECT_EQ(form->SkillIndex(), 0);
            EXPECT_EQ(Box(1)->text(), "55");
        }
    }

    // What is typed still belongs to the highlighted skill.
    TypeIntoBox(1, "66");
    SaveAnswering(MessageAnswer::Yes);
    const auto file = ReadBytes(path);
    EXPECT_EQ(FieldOf(file, 1, slot::kMasteryTable + 0, 1), 66u);
    EXPECT_EQ(FieldOf(file, 1, slot::kMasteryTable + 4, 1), 44u);
}

}  // namespace
