// What a screen reader finds of the form's boxes and lists: every box named by its caption and
// linked to it, the mastery box describing its skill, the check-list entries announcing their
// checks and toggling through their action, and the Tab key going through each page in reading
// order.
#include "FormFixture.h"
#include "SlotOffsets.h"
#include "app/FormLayout.h"
#include "app/Utf8.h"
#include "savedata/NameTables.h"
#include "tests/AccessibleAnnouncements.h"

#include <QAccessible>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::Announcement;
using testing_support::AnnouncementListener;

// The announcements the form raised since the last clear.
std::vector<Announcement>& Heard() { return testing_support::Announcements(); }

class AccessibilityTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        listener.emplace();
        AnnouncementListener::AwaitBridge();
        Heard().clear();
    }
    void TearDown() override
    {
        listener.reset();
        FormTest::TearDown();
    }

    // Offscreen nobody listens and Qt raises no announcements; then only the rest is checked.
    static bool Listening() { return AnnouncementListener::Listening(); }

    static QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    // The interfaces `control` is related to as `relation` (its labels, or what it labels).
    static QStringList Related(QObject* control, QAccessible::Relation relation)
    {
        QStringList names;
        for (const auto& [other, kind] : Of(control)->relations(relation))
            names << other->object()->objectName();
        return names;
    }
    // What a screen reader that prefers a box's caption label to its name reads as the box's name:
    // the name of the first label linked to it that does not hold it, without a closing colon.
    static QString HeardName(QWidget* control)
    {
        for (const auto& [other, kind] : Of(control)->relations(QAccessible::Label)) {
            auto* label = qobject_cast<QWidget*>(other->object());
            if (label == nullptr || label->isAncestorOf(control))
                continue;
            QString name = other->text(QAccessible::Name).simplified();
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            return name.trimmed();
        }
        return Of(control)->text(QAccessible::Name);
    }
    // The check-state announcements heard for entry `row` of `list` since the last clear.
    static int CheckAnnouncements(TCheckListBox* list, int row)
    {
        QAccessibleInterface* entry = Of(list)->child(row);
        int count = 0;
        for (const Announcement& heard : Heard()) {
            if (heard.type == QAccessible::StateChanged && heard.checkedChanged && heard.target == entry)
                ++count;
        }
        return count;
    }
    // A save whose companion at position 2 is ミント, who has spells, opened: every family of
    // controls is enabled.
    void OpenWithSpells()
    {
        Open(SrmBuilder().Valid(1).Put(1, slot::Companion(2), 1, slot::kMint).WriteTo(dir, "spells.srm"));
        ASSERT_TRUE(form->FileLoaded());
    }

    void FocusPages()
    {
        auto* pages = Control<QTabWidget>(QStringLiteral("pCtrl"));
        pages->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pages->hasFocus(); }));
    }

    std::optional<AnnouncementListener> listener;
};

// Each box and list is named as its caption reads, without the colon, and linked to the label that
// captions it (or the group box around it); the label links back.
TEST_F(AccessibilityTest, EveryBoxAndListIsNamedByItsCaptionAndLinkedToIt)
{
    struct Case {
        const char* control;
        const char* name;
        const char* labelledBy;
    };
    const Case cases[] = {
        {"clstOugi", "特技・奥義", "gbox1"},
        {"txtValue1", "修得率", "lblOugi1"},
        {"cmbTitle", "肩書き名称", "lblTitle"},
        {"gbox2", "仲間キャラ設定", nullptr},
        {"cmbChara", "キャラクター・特技設定", "gbox3"},
        {"clstJutu", "キャラクター・特技設定", "gbox3"},
        {"clstEvnt", "イベント設定", "gbox4"},
        {"clstItem", "貴重品アイテム", "gbox5"},
        {"txtValue2", "座標 X", "lblEve1"},
        {"txtValue3", "Y", "lblEve2"},
        {"txtValue4", "Z", "lblEve3"},
        {"txtValue5", "時間 時", "lblEve4"},
        {"txtValue6", "時間 分", "lblEve5"},
        {"txtValue7", "ガルド", "lblEve6"},
        {"txtValue8", "フード", "lblEve7"},
        {"txtValue9", "ｴﾝｶｳﾝﾄ", "lblEve8"},
        {"txtValue10", "全アイテム個数", "GroupBox2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* control = Control<QWidget>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        // Qt on Linux gives a combo box's chosen entry as its name and leaves its label to the link.
        const bool namedByValue = qobject_cast<QComboBox*>(control) != nullptr;
        EXPECT_EQ(namedByValue ? control->accessibleName() : Of(control)->text(QAccessible::Name),
                  QString::fromUtf8(c.name));
        if (c.labelledBy == nullptr)
            continue;
        const QString label = QString::fromLatin1(c.labelledBy);
        EXPECT_TRUE(Related(control, QAccessible::Label).contains(label))
            << Related(control, QAccessible::Label).join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(Related(Control<QWidget>(label), QAccessible::Labelled).contains(control->objectName()));
        // A screen reader (Orca) reads the first label that is not around the box in place of the
        // box's own name: that reading is the name, or its caption where the name adds what the box
        // holds of it (時間 for 時間 時), never a separator or a word that follows the box.
        if (!namedByValue) {
            const QString heard = HeardName(control);
            EXPECT_FALSE(heard.isEmpty());
            EXPECT_TRUE(QString::fromUtf8(c.name).startsWith(heard)) << heard.toStdString();
        }
    }

    // No box of the form is left for a screen reader to name after something else.
    for (QWidget* box : form->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(box) == nullptr && qobject_cast<QComboBox*>(box) == nullptr)
            continue;
        if (box->objectName().isEmpty())
            continue;  // a grid's in-place editor, named by its cell
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_FALSE(box->accessibleName().isEmpty());
        EXPECT_FALSE(box->accessibleName().contains(QLatin1Char(':')));
        EXPECT_FALSE(Of(box)->relations(QAccessible::Label).isEmpty());
    }
}

// The mastery box says whose mastery it holds, and says it again whenever the skill changes.
TEST_F(AccessibilityTest, TheMasteryBoxDescribesTheSelectedSkill)
{
    TplEdit* mastery = Box(1);
    auto skill = [](int index) { return ToQString(savedata::SkillNames[static_cast<std::size_t>(index)]); };
    EXPECT_EQ(Of(mastery)->text(QAccessible::Description), skill(0));

    OpenWithSpells();
    TCheckListBox* skills = List("clstOugi");
    struct Case {
        const char* how;
        std::function<void()> select;
        int skill;
    };
    const Case cases[] = {
        {"the Down key",
         [skills] {
             skills->setFocus();
             QTest::keyClick(skills, Qt::Key_Down);
         },
         1},
        {"a click on the entry", [this, skills] { ClickEntry(skills, 4); }, 4},
        {"the entry's Toggle action",
         [skills] { Of(skills)->child(19)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); },
         19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Heard().clear();
        c.select();
        EXPECT_EQ(form->SkillIndex(), c.skill);
        EXPECT_EQ(Of(mastery)->text(QAccessible::Description), skill(c.skill));
        const bool announced = std::any_of(Heard().begin(), Heard().end(), [&](const Announcement& heard) {
            return heard.type == QAccessible::DescriptionChanged && heard.target == Of(mastery);
        });
        if (Listening()) {
            EXPECT_TRUE(announced);
        }
    }

    // A new file starts at the first skill again.
    ClickEntry(skills, 5);
    form->ResetView();
    EXPECT_EQ(Of(mastery)->text(QAccessible::Description), skill(0));
}

// The pages built after the window's first paint raise nothing from where no one sees them: no
// focus (a screen reader would follow it into a page not shown and read it at start-up), no check
// or cell change. The events are placed as they come, while the controls they name live.
struct PlacedEvent {
    QAccessible::Event type;
    QPointer<QWidget> widget;  // the widget the event's interface stands for or lies in
    bool onHiddenPage;
};
std::vector<PlacedEvent>& Placed()
{
    static std::vector<PlacedEvent> placed;
    return placed;
}
void Place(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    if (type != QAccessible::Focus && type != QAccessible::StateChanged && type != QAccessible::NameChanged &&
        type != QAccessible::ValueChanged && type != QAccessible::Selection && type != QAccessible::SelectionAdd)
        return;
    QAccessibleInterface* holder = event->accessibleInterface();
    while (holder != nullptr && qobject_cast<QWidget*>(holder->object()) == nullptr)
        holder = holder->parent();
    auto* widget = holder != nullptr ? qobject_cast<QWidget*>(holder->object()) : nullptr;
    if (widget == nullptr)
        return;
    bool hidden = false;
    for (int page = 0; page < FormLayout::kPageCount; ++page) {
        auto* pageWidget = widget->window()->findChild<QWidget*>(FormLayout::PageName(page));
        if (pageWidget != nullptr && (pageWidget == widget || pageWidget->isAncestorOf(widget)))
            hidden = !pageWidget->isVisible();
    }
    Placed().push_back({type, widget, hidden});
}

TEST_F(AccessibilityTest, PagesBuiltAfterStartUpAnnounceNothing)
{
    auto fresh = std::make_unique<TFrmMain>(prompter, files);
    fresh->show();
    // From here on the window is on screen with its first page; the others are built in the event
    // loop, after its first paint.
    Placed().clear();
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(Place);
    QApplication::setActiveWindow(fresh.get());
    fresh->activateWindow();
    const bool active = QTest::qWaitForWindowActive(fresh.get());
    const bool built = QTest::qWaitFor([&] { return fresh->PagesBuilt(); });
    QApplication::processEvents();
    QAccessible::installUpdateHandler(before);
    ASSERT_TRUE(active);
    ASSERT_TRUE(built);
    if (!Listening())
        return;
    int heardOnShownPage = 0;
    for (const PlacedEvent& event : Placed()) {
        EXPECT_FALSE(event.onHiddenPage) << (event.widget ? event.widget->objectName().toStdString() : "(gone)")
                                         << " on a page not shown raised event " << event.type;
        heardOnShownPage += event.onHiddenPage ? 0 : 1;
    }
    EXPECT_GT(heardOnShownPage, 0);  // the window itself was heard
}

// A combo box reads as its caption, its chosen entry as its text; while it holds the focus each new
// choice moves the screen reader's focus to that entry, named by it; without the focus, none.
TEST_F(AccessibilityTest, ACombosChoiceIsReadAndEveryNewChoiceHeard)
{
    OpenWithSpells();
    for (const char* name : {"cmbTitle", "cmbChara"}) {
        SCOPED_TRACE(name);
        QComboBox* combo = Combo(name);
        ShowPage(name == std::string("cmbTitle") ? 0 : 1);
        QAccessibleInterface* box = Of(combo);
        ASSERT_EQ(box->role(), QAccessible::ComboBox);
        EXPECT_EQ(box->text(QAccessible::Name), combo->accessibleName());
        ASSERT_NE(box->textInterface(), nullptr);
        EXPECT_EQ(box->textInterface()->text(0, -1), combo->currentText());
        EXPECT_EQ(box->childCount(), combo->count());
        EXPECT_EQ(box->child(combo->currentIndex())->text(QAccessible::Name), combo->currentText());

        combo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->hasFocus(); }));
        const int first = combo->currentIndex();
        Heard().clear();
        QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_NE(combo->currentIndex(), first);
        EXPECT_EQ(box->textInterface()->text(0, -1), combo->currentText());
        if (Listening()) {
            ASSERT_FALSE(Heard().empty());
            const auto focus = std::find_if(Heard().rbegin(), Heard().rend(),
                                            [](const Announcement& a) { return a.type == QAccessible::Focus; });
            ASSERT_NE(focus, Heard().rend());
            EXPECT_EQ(focus->target, box->child(combo->currentIndex()));
            EXPECT_EQ(focus->target->text(QAccessible::Name), combo->currentText());
            EXPECT_TRUE(focus->target->state().focused);
        }

        // A change while another control holds the focus (a load) is read when the focus comes.
        FocusPages();
        Heard().clear();
        combo->setCurrentIndex(first);
        for (const Announcement& heard : Heard())
            EXPECT_NE(heard.type, QAccessible::Focus);
    }
}

// Every way a check changes is announced as the entry's checked state: the user's space key and
// click, the entry's own Toggle action, and the program's check-all buttons.
TEST_F(AccessibilityTest, CheckListEntriesAnnounceTheirChecksAndToggleThroughTheirAction)
{
    OpenWithSpells();
    for (const char* name : {"clstOugi", "clstJutu", "clstEvnt", "clstItem"}) {
        SCOPED_TRACE(name);
        TCheckListBox* list = List(name);
        ShowPage(name == std::string("clstOugi") ? 0 : name == std::string("clstJutu") ? 1 : 2);
        QAccessibleInterface* listAccessible = Of(list);
        ASSERT_EQ(listAccessible->role(), QAccessible::List);
        ASSERT_EQ(listAccessible->childCount(), list->Count());
        QAccessibleInterface* entry = listAccessible->child(2);
        EXPECT_EQ(entry->role(), QAccessible::CheckBox);
        EXPECT_EQ(entry->text(QAccessible::Name), list->item(2)->text());
        EXPECT_EQ(listAccessible->indexOfChild(entry), 2);
        EXPECT_TRUE(entry->state().checkable);
        ASSERT_NE(entry->actionInterface(), nullptr);
        EXPECT_EQ(entry->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});

        // The space key.
        const bool before = list->Checked(2);
        Heard().clear();
        ToggleEntry(list, 2);
        EXPECT_NE(list->Checked(2), before);
        EXPECT_EQ(entry->state().checked, list->Checked(2));
        if (Listening()) {
            EXPECT_EQ(CheckAnnouncements(list, 2), 1);
        }

        // The Toggle action, twice, on an entry that is not selected: it is selected and toggled.
        for (int round = 0; round < 2; ++round) {
            QAccessibleInterface* other = listAccessible->child(1);
            const bool was = list->Checked(1);
            Heard().clear();
            other->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            EXPECT_NE(list->Checked(1), was);
            EXPECT_EQ(other->state().checked, list->Checked(1));
            EXPECT_EQ(list->ItemIndex(), 1);
            EXPECT_TRUE(other->state().selected);
            if (Listening()) {
                EXPECT_EQ(CheckAnnouncements(list, 1), 1);
            }
        }
    }

    // The program's changes: 全選択 checks every valuable, and each is heard.
    TCheckListBox* valuables = List("clstItem");
    for (int row = 0; row < valuables->Count(); ++row)
        valuables->SetChecked(row, false);
    Heard().clear();
    Button("btnSelClst5")->click();
    for (int row = 0; row < valuables->Count(); ++row) {
        EXPECT_TRUE(Of(valuables)->child(row)->state().checked) << row;
        if (Listening()) {
            EXPECT_EQ(CheckAnnouncements(valuables, row), 1) << row;
        }
    }
}

// The Toggle action of an entry runs what the user's click on its check box runs: the entry is
// selected first, so the handlers see it; a disabled list ignores it.
TEST_F(AccessibilityTest, TheToggleActionIsTheUsersToggle)
{
    OpenWithSpells();
    TCheckListBox* skills = List("clstOugi");
    skills->setEnabled(false);
    Of(skills)->child(3)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(skills->Checked(3));
    EXPECT_NE(skills->ItemIndex(), 3);
    skills->setEnabled(true);

    // The world's past and future exclude each other: toggling the future on through its action,
    // while the past is the selected and checked entry, clears the past, as a click does.
    TCheckListBox* events = List("clstEvnt");
    ShowPage(2);
    events->SetChecked(0, true);
    events->SetChecked(1, false);
    events->SetItemIndex(0);
    Heard().clear();
    Of(events)->child(1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(events->Checked(1));
    EXPECT_FALSE(events->Checked(0));
    if (Listening()) {
        EXPECT_EQ(CheckAnnouncements(events, 0), 1);
    }
    // The skill list: the mastery box follows the toggled skill.
    ShowPage(0);
    Of(skills)->child(4)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(form->SkillIndex(), 4);
    EXPECT_TRUE(skills->Checked(4));
}

// The Tab key visits each page's controls in reading order, and nothing on a page is left out.
TEST_F(AccessibilityTest, TabVisitsEachPageInReadingOrder)
{
    OpenWithSpells();
    ChooseCharacter(1);  // ミント: the spell buttons are enabled
    struct Case {
        int page;
        std::vector<const char*> order;
    };
    const Case cases[] = {
        {0,
         {"sGrid1", "clstOugi", "btnSelClst1", "btnSelClst2", "txtValue1", "cmbTitle", "btnStatus1", "btnStatus2",
          "btnStatus3"}},
        {1,
         {"sGrid2", "rdoChara2", "clstJutu", "cmbChara", "chkNpc", "btnSelClst3", "btnSelClst4", "btnStatus4",
          "btnStatus5", "btnStatus6"}},
        {2,
         {"clstEvnt", "clstItem", "btnSelClst5", "btnSelClst6", "txtValue2", "txtValue3", "txtValue4", "txtValue5",
          "txtValue6", "txtValue7", "txtValue8", "txtValue9", "txtValue10", "btnSetItem", "sGrid3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page + 1));
        ShowPage(c.page);
        QWidget* page = Control<QWidget>(FormLayout::PageName(c.page));
        QWidget* first = Control<QWidget>(QString::fromLatin1(c.order.front()));
        first->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), first);
        // Around once: Tab from the first control until the focus is back on it.
        QStringList visited{first->objectName()};
        for (int step = 0; step < 40; ++step) {
            Key(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (focus == first)
                break;
            if (focus != nullptr && page->isAncestorOf(focus))
                visited << focus->objectName();
        }
        QStringList expected;
        for (const char* name : c.order)
            expected << QString::fromLatin1(name);
        EXPECT_EQ(visited, expected);

        // Every control of the page that takes the focus by the Tab key is on the way.
        for (QWidget* control : page->findChildren<QWidget*>()) {
            const bool tabStop = control->isEnabled() && control->isVisible() && !control->objectName().isEmpty() &&
                                 (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
            // Of a group of radio buttons the Tab key visits the checked one; the arrows choose.
            const auto* radio = qobject_cast<QRadioButton*>(control);
            if (tabStop && (radio == nullptr || radio->isChecked())) {
                EXPECT_TRUE(visited.contains(control->objectName())) << control->objectName().toStdString();
            }
        }
    }
}

}  // namespace
