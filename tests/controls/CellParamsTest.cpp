// Cell parameters and named fonts: lookup, the setters' checks and messages, loading, the
// carrying of font renames and deletions into the parameters, default names and copying.

#include "QStringPrint.h"
#include "controls/StrCGrid.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// RangeEnabled is set last: until then the setters accept Col and ColMax in any relation, and the
// whole range is checked once at the switch. With range true an inverted range therefore raises
// ERangeError here, while 5, 5, 0, 0 with range false passes. The item belongs to the grid's
// collection, so callers must not use the pointer after the grid is gone.
TSCGCellParam* AddParam(TStrColGrid& grid, const QString& name, int col, int row, int colMax, int rowMax, bool range)
{
    TSCGCellParam* p = grid.CellParams().Add();
    p->SetName(name);
    p->SetColMax(colMax);
    p->SetRowMax(rowMax);
    p->SetCol(col);
    p->SetRow(row);
    p->SetRangeEnabled(range);
    return p;
}

// Outside loading the name must be neither empty nor already taken in this grid, or SetName raises
// and the test ends. Add has already given the font a default name, which is replaced here.
TSCGCellFont* AddFont(TStrColGrid& grid, const QString& name)
{
    TSCGCellFont* f = grid.Fonts().Add();
    f->SetName(name);
    return f;
}

// Runs action and returns the message of the error class E it raises ("" when it raises nothing).
template <typename E>
QString MessageOf(const std::function<void()>& action)
{
    // An error of another class passes through and fails the test. An empty result means that
    // nothing was raised, so a refusal can only be recognised by a message that is not empty.
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return QString();
}

}  // namespace

// ----------------------------------------------------------------------------- FindCellParam

TEST(FindCellParam, WalksFromTheEndSoTheLaterOfOverlappingItemsWins)
{
    TStrColGrid grid;
    TSCGCellParam* wide = AddParam(grid, "wide", 0, 0, 3, 3, true);
    TSCGCellParam* inner = AddParam(grid, "inner", 1, 1, 2, 2, true);
    // Without RangeEnabled only (Col, Row) counts, even with ColMax below Col.
    TSCGCellParam* single = AddParam(grid, "single", 5, 5, 0, 0, false);

    struct Case {
        int col, row;
        TSCGCellParam* expected;
    };
    // Cell (1,1) lies in both ranges and goes to inner, the later item; (3,1) is outside inner's
    // columns 1 to 2 and falls back to wide. (5,0) and (0,5) each share one coordinate with
    // single, which is not enough, and (4,4) is just past the corner of wide.
    const Case cases[] = {
        {0, 0, wide},   {3, 3, wide},    {1, 1, inner},   {2, 2, inner},   {3, 1, wide},
        {5, 5, single}, {0, 5, nullptr}, {4, 4, nullptr}, {5, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.FindCellParam(c.col, c.row), c.expected) << c.col << "," << c.row;

    // Moving the inner item to the front hands its cells back to the wide one.
    inner->SetIndex(0);
    // The order is now inner, wide, single, so the walk from the end meets wide before inner.
    EXPECT_EQ(grid.FindCellParam(1, 1), wide);
    EXPECT_EQ(grid.FindCellParam(2, 2), wide);
}

// Outside loading SetCol(4) would be refused here, because the range is on and ColMax is still 0.
// Loaded neither repairs nor rejects what came in.
TEST(FindCellParam, LoadedInvertedRangeIsKeptAndCoversNothing)
{
    TStrColGrid grid;
    grid.BeginLoading();
    TSCGCellParam* p = grid.CellParams().Add();
    p->SetRangeEnabled(true);
    p->SetCol(4);
    p->SetColMax(2);
    p->SetRow(1);
    p->SetRowMax(3);
    grid.Loaded();

    EXPECT_TRUE(p->RangeEnabled());
    EXPECT_EQ(p->Col(), 4);
    EXPECT_EQ(p->ColMax(), 2);
    // The loops include columns 2 to 4, which a lookup that swapped the bounds would cover, and
    // the cell (4,1), which would match if the item fell back to its single cell.
    for (int c = 0; c <= 5; ++c)
        for (int r = 0; r <= 4; ++r)
            EXPECT_EQ(grid.FindCellParam(c, r), nullptr) << c << "," << r;
}

// ------------------------------------------------------------------------------ the setters

TEST(CellParamSetters, RefusedValuesRaiseTheirMessageAndKeepTheOldValue)
{
    // One attempted change on a fresh parameter: act makes it, value reads the property concerned,
    // and expected is the old value where the change is refused or the new one where it is
    // accepted.
    struct Case {
        const char* what;
        std::function<void(TSCGCellParam&)> act;
        bool rangeError;  // ERangeError, else nothing raised
        QString message;
        std::function<int(const TSCGCellParam&)> value;
        int expected;
    };
    // This is the display name, built from the name and the corners (Col, Row)-(ColMax, RowMax)
    // with each number padded to three places. The lower bound messages begin with it, so it must
    // match the values given to AddParam below.
    const QString name = QStringLiteral("param1 (  1,  1)-(  1, 24)");
    // There are two kinds of refusal: a value below its own lower bound names the parameter and
    // the property, while a range turned inside out gives only the general text. The values sit
    // right at the limits: Row 25 against RowMax 24, Col 2 against ColMax 1.
    const std::vector<Case> cases = {
        {"Col below 0", [](TSCGCellParam& p) { p.SetCol(-1); }, true,
         name + QStringLiteral(".Col の値が 0 を下まわりました"), [](const TSCGCellParam& p) { return p.Col(); }, 1},
        {"Row below 0", [](TSCGCellParam& p) { p.SetRow(-1); }, true,
         name + QStringLiteral(".Row の値が 0 を下まわりました"), [](const TSCGCellParam& p) { return p.Row(); }, 1},
        {"FontWidth below 0", [](TSCGCellParam& p) { p.SetFontWidth(-1); }, true,
         name + QStringLiteral(".FontWidth の値が範囲を超えました"),
         [](const TSCGCellParam& p) { return p.FontWidth(); }, 1},
        {"Col beyond ColMax", [](TSCGCellParam& p) { p.SetCol(2); }, true, QStringLiteral("範囲が不正です"),
         [](const TSCGCellParam& p) { return p.Col(); }, 1},
        {"Row beyond RowMax", [](TSCGCellParam& p) { p.SetRow(25); }, true, QStringLiteral("範囲が不正です"),
         [](const TSCGCellParam& p) { return p.Row(); }, 1},
        {"ColMax below Col", [](TSCGCellParam& p) { p.SetColMax(0); }, true, QStringLiteral("範囲が不正です"),
         [](const TSCGCellParam& p) { return p.ColMax(); }, 1},
        {"RowMax below Row", [](TSCGCellParam& p) { p.SetRowMax(0); }, true, QStringLiteral("範囲が不正です"),
         [](const TSCGCellParam& p) { return p.RowMax(); }, 24},
        {"FontWidth 0 is accepted", [](TSCGCellParam& p) { p.SetFontWidth(0); }, false, QString(),
         [](const TSCGCellParam& p) { return p.FontWidth(); }, 0},
        {"ColMax has no lower bound of its own",
         [](TSCGCellParam& p) {
             // With the range on, -5 would be refused for lying below Col 1; switching it off
             // leaves only ColMax's own limit to test.
             p.SetRangeEnabled(false);
             p.SetColMax(-5);
         },
         false, QString(), [](const TSCGCellParam& p) { return p.ColMax(); }, -5},
    };
    for (const Case& c : cases) {
        TStrColGrid grid;
        TSCGCellParam* p = AddParam(grid, "param1", 1, 1, 1, 24, true);
        // Stops early if the start state is wrong, since the expected messages and old values are
        // derived from it.
        ASSERT_EQ(p->GetDisplayName(), name);
        bool raisedOther = false;
        QString message;
        try {
            c.act(*p);
        } catch (const ERangeError& e) {
            message = e.Message();
        } catch (...) {
            // Remembered apart from the message, because a case that expects no error would
            // otherwise pass with an error of the wrong class.
            raisedOther = true;
        }
        EXPECT_FALSE(raisedOther) << c.what;
        EXPECT_EQ(message, c.rangeError ? c.message : QString()) << c.what;
        EXPECT_EQ(c.value(*p), c.expected) << c.what;
    }
}

TEST(CellParamSetters, RangeCheckFollowsTheOrderOfChanges)
{
    TStrColGrid grid;
    // Columns 3 to 3: any higher Col is refused until ColMax has been raised, so whoever moves a
    // range to the right has to set ColMax first.
    TSCGCellParam* p = AddParam(grid, "p", 3, 0, 3, 5, true);

    EXPECT_EQ(MessageOf<ERangeError>([&] { p->SetCol(5); }), QStringLiteral("範囲が不正です"));
    EXPECT_EQ(p->Col(), 3);
    // Widening the range first lets the same column through.
    p->SetColMax(5);
    EXPECT_NO_THROW(p->SetCol(5));
    EXPECT_EQ(p->Col(), 5);

    // Without RangeEnabled the range may be inverted freely, but switching it on is refused.
    p->SetRangeEnabled(false);
    p->SetColMax(1);
    EXPECT_EQ(p->ColMax(), 1);
    // Col is 5 and ColMax 1 at this point, so the switch itself does the check that SetColMax
    // skipped, and it stays off after the refusal.
    EXPECT_EQ(MessageOf<ERangeError>([&] { p->SetRangeEnabled(true); }), QStringLiteral("範囲が不正です"));
    EXPECT_FALSE(p->RangeEnabled());
}

// While loading, properties arrive one by one in any order, so checks that compare two of them, or
// look up a font, have to wait. A limit that concerns one value alone still holds.
TEST(CellParamSetters, LoadingSkipsTheCrossChecksButNotTheLowerBounds)
{
    TStrColGrid grid;
    AddFont(grid, "F");
    grid.BeginLoading();
    TSCGCellParam* p = grid.CellParams().Add();
    p->SetRangeEnabled(true);
    EXPECT_NO_THROW(p->SetCol(7));                    // beyond ColMax 0
    p->SetFontName(QStringLiteral("not yet there"));  // no lookup while loading
    EXPECT_EQ(p->FontName(), QStringLiteral("not yet there"));
    // The text begins with the display name, which depends on the values loaded so far, so only
    // the fact that there is a message is checked.
    EXPECT_FALSE(MessageOf<ERangeError>([&] { p->SetRow(-1); }).isEmpty());
    EXPECT_EQ(p->Row(), 0);
    // Fonts: a duplicate name is taken as written, and a rename carries nothing.
    TSCGCellParam* q = grid.CellParams().Add();
    // q names F before a second F appears. When that duplicate becomes G, q must stay with F;
    // outside loading the rename would have been carried into it.
    q->SetFontName(QStringLiteral("F"));
    TSCGCellFont* dup = grid.Fonts().Add();
    EXPECT_NO_THROW(dup->SetName(QStringLiteral("F")));
    dup->SetName(QStringLiteral("G"));
    EXPECT_EQ(q->FontName(), QStringLiteral("F"));
    // An empty font name is refused even while loading.
    EXPECT_EQ(MessageOf<Exception>([&] { dup->SetName(QString()); }), QStringLiteral("フォント名は空にできません"));
    grid.Loaded();

    // After loading the checks are back.
    EXPECT_EQ(MessageOf<ERangeError>([&] { p->SetColMax(7 - 1); }), QStringLiteral("範囲が不正です"));
    // Col 7 above ColMax 0 has outlived Loaded. The attempted 6 is still below 7, so it is refused
    // and the loaded 0 stays.
    EXPECT_EQ(p->ColMax(), 0);
}

TEST(CellParamSetters, FontNameNamingNoFontBecomesEmptyWithoutAnError)
{
    TStrColGrid grid;
    AddFont(grid, "太字");
    TSCGCellParam* p = grid.CellParams().Add();
    EXPECT_NO_THROW(p->SetFontName(QStringLiteral("太字")));
    EXPECT_EQ(p->FontName(), QStringLiteral("太字"));
    // The valid name set before is lost as well: an unknown name clears the property instead of
    // leaving the old value.
    EXPECT_NO_THROW(p->SetFontName(QStringLiteral("細字")));
    EXPECT_EQ(p->FontName(), QString());
    // Names compare exactly.
    p->SetFontName(QStringLiteral("太字 "));
    EXPECT_EQ(p->FontName(), QString());
}

// ------------------------------------------------------------------------------ named fonts

TEST(NamedFonts, RenameCarriesIntoEveryParameterThatNamesTheFont)
{
    TStrColGrid grid;
    AddFont(grid, "A");
    TSCGCellFont* b = AddFont(grid, "B");
    TSCGCellParam* p1 = grid.CellParams().Add();
    TSCGCellParam* p2 = grid.CellParams().Add();
    TSCGCellParam* other = grid.CellParams().Add();
    TSCGCellParam* none = grid.CellParams().Add();
    // The fonts must exist by now, since outside loading a name without a font would be stored as
    // empty and the rename would find nothing to carry.
    p1->SetFontName("B");
    p2->SetFontName("B");
    other->SetFontName("A");

    b->SetName(QStringLiteral("見出し"));
    EXPECT_EQ(b->Name(), QStringLiteral("見出し"));
    EXPECT_EQ(p1->FontName(), QStringLiteral("見出し"));
    EXPECT_EQ(p2->FontName(), QStringLiteral("見出し"));
    EXPECT_EQ(other->FontName(), QStringLiteral("A"));
    EXPECT_EQ(none->FontName(), QString());
}

TEST(NamedFonts, RefusedNamesLeaveEverythingAsItWas)
{
    TStrColGrid grid;
    AddFont(grid, "A");
    TSCGCellFont* b = AddFont(grid, "B");
    TSCGCellParam* p = grid.CellParams().Add();
    p->SetFontName("B");

    struct Case {
        QString name;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("A"), QStringLiteral("このフォント名はすでに使用されています")},
        {QStringLiteral("B"), QStringLiteral("このフォント名はすでに使用されています")},  // its own name too
        {QString(), QStringLiteral("フォント名は空にできません")},
    };
    // The rounds share one font and one parameter, so each relies on the refusal before it having
    // left the name B in both.
    for (const Case& c : cases) {
        EXPECT_EQ(MessageOf<Exception>([&] { b->SetName(c.name); }), c.message) << c.name.toStdString();
        EXPECT_EQ(b->Name(), QStringLiteral("B"));
        EXPECT_EQ(p->FontName(), QStringLiteral("B"));
    }
}

TEST(NamedFonts, DeletingAFontClearsTheParametersThatNameIt)
{
    TStrColGrid grid;
    AddFont(grid, "A");
    AddFont(grid, "B");
    TSCGCellParam* pa = grid.CellParams().Add();
    TSCGCellParam* pb = grid.CellParams().Add();
    pa->SetFontName("A");
    pb->SetFontName("B");

    // Font A goes and B moves from index 0 + 1 to index 0. Parameters hold the name and not the
    // index, so pb needs no change.
    grid.Fonts().Delete(0);
    EXPECT_EQ(pa->FontName(), QString());
    EXPECT_EQ(pb->FontName(), QStringLiteral("B"));
    EXPECT_EQ(grid.Fonts().FindFontIndex("B"), 0);
}

TEST(NamedFonts, FindFontIndexTakesTheLowestOfDuplicatesAndNamesAMissingFont)
{
    TStrColGrid grid;
    // Duplicate names can only come in through loading; otherwise the second SetName would be
    // refused.
    grid.BeginLoading();
    TSCGCellFont* first = grid.Fonts().Add();
    TSCGCellFont* second = grid.Fonts().Add();
    first->SetName("X");
    second->SetName("X");
    grid.Loaded();

    EXPECT_EQ(grid.Fonts().FindFontIndex("X"), 0);
    // A missing font raises an error instead of giving an index such as -1, and upper and lower
    // case differ, so x does not find X.
    EXPECT_EQ(MessageOf<Exception>([&] { grid.Fonts().FindFontIndex("x"); }),
              QStringLiteral("CellParams で指定されたフォント名が Fonts に登録されていません"));
}

TEST(NamedFonts, NewFontCopiesTheGridFontOfThatMoment)
{
    TStrColGrid grid;
    grid.Font().SetHeight(-16);
    grid.Font().SetColor(clRed);
    // Add takes the grid's font as it is now; the later change to -12 must not reach this copy.
    TSCGCellFont* f = grid.Fonts().Add();
    grid.Font().SetHeight(-12);

    EXPECT_EQ(f->Font().Height(), -16);
    EXPECT_EQ(f->Font().Color(), clRed);
    EXPECT_EQ(f->Font().Name(), grid.Font().Name());
    // The number is the size in points: a height of -16 at 96 pixels per inch gives 16 * 72 / 96 =
    // 12. The grid's later height of -12 would give 9.
    EXPECT_EQ(f->GetDisplayName(), QStringLiteral("フォント1( %1, 12 )").arg(grid.Font().Name()));
}

// ---------------------------------------------------------------- default names and options

TEST(DefaultNames, CountTheItemsPresentIncludingTheNewOne)
{
    TStrColGrid grid;
    for (int i = 0; i < 3; ++i)
        grid.CellParams().Add();
    EXPECT_EQ(grid.CellParams()[0]->Name(), QStringLiteral("パラメータ1"));
    EXPECT_EQ(grid.CellParams()[2]->Name(), QStringLiteral("パラメータ3"));

    // After deleting the first of three the next one gets 3 again, like the last of the two left.
    grid.CellParams().Delete(0);
    // Two items are left, so the new one is the third and is named by that count. Parameter names
    // may repeat, unlike those of fonts.
    TSCGCellParam* next = grid.CellParams().Add();
    EXPECT_EQ(next->Name(), QStringLiteral("パラメータ3"));
    EXPECT_EQ(grid.CellParams()[1]->Name(), QStringLiteral("パラメータ3"));
}

TEST(DefaultNames, FontNamesStayUniqueAfterADeletion)
{
    TStrColGrid grid;
    for (int i = 0; i < 3; ++i)
        grid.Fonts().Add();
    EXPECT_EQ(grid.Fonts()[0]->Name(), QStringLiteral("フォント1"));
    EXPECT_EQ(grid.Fonts()[2]->Name(), QStringLiteral("フォント3"));
    // Two fonts remain, so the count alone would give 3 again.
    grid.Fonts().Delete(0);
    // "フォント3" is taken by a font that stays; a second one would make lookups ambiguous.
    EXPECT_EQ(grid.Fonts().Add()->Name(), QStringLiteral("フォント4"));
}

TEST(CellParamDefaults, InitialValuesAndTheGridOptionsOfTheMoment)
{
    TStrColGrid grid;
    const TGridOptions initial{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    EXPECT_EQ(grid.Options(), initial);
    // The options are copied when the item is added, so the SetOptions that follows affects only
    // items added later.
    TSCGCellParam* before = grid.CellParams().Add();
    grid.SetOptions(initial + goEditing);
    TSCGCellParam* after = grid.CellParams().Add();

    EXPECT_EQ(before->Options(), initial);
    EXPECT_EQ(after->Options(), initial + goEditing);
    EXPECT_EQ(before->Alignment(), taLeftJustify);
    EXPECT_EQ(before->CaptionType(), ctCellText);
    EXPECT_EQ(before->CellColor(), clWindow);
    EXPECT_EQ(before->FontColor(), clWindowText);
    EXPECT_EQ(before->FontWidth(), 1);
    EXPECT_EQ(before->ImeMode(), imDontCare);
    EXPECT_EQ(before->Layout(), tlTop);
    EXPECT_FALSE(before->RangeEnabled() || before->OptionsEnabled() || before->CellColorEnabled() ||
                 before->BrushEnabled() || before->FontColorEnabled() || before->ImeModeEnabled());
}

// ------------------------------------------------------------------------------------ copying

TEST(Copying, ParamAssignCopiesEverythingWithoutChecks)
{
    TStrColGrid grid;
    // Loading lets the source reach a state that the checked setters refuse: Col 9 above ColMax 0,
    // and a font name that no font has.
    grid.BeginLoading();
    TSCGCellParam* src = grid.CellParams().Add();
    src->SetName("src");
    src->SetRangeEnabled(true);
    src->SetCol(9);  // inverted range, possible only while loading
    src->SetRow(2);
    src->SetRowMax(4);
    src->SetFontName("ghost");
    src->SetAlignment(taCenter);
    src->SetCaption("cap");
    src->SetCaptionType(ctBottom);
    src->SetCellColor(clRed);
    src->SetCellColorEnabled(true);
    src->Brush().SetColor(clBlue);
    src->Brush().SetStyle(bsCross);
    src->SetBrushEnabled(true);
    src->SetFontColor(clGreen);
    src->SetFontColorEnabled(true);
    src->SetFontWidth(3);
    src->SetImeMode(imHira);
    src->SetImeModeEnabled(true);
    src->SetLayout(tlBottom);
    src->SetOptions({goEditing});
    src->SetOptionsEnabled(true);
    src->SetTag(42);
    int entered = 0;
    // The handler refers to the local counter, so it may only be called while this test runs.
    src->OnEnterCell = [&](QObject*, TStrColGrid*, int, int, int, int) { ++entered; };
    grid.Loaded();

    // The target's grid is not loading and has no fonts. Copying through the checked setters would
    // raise on the inverted range and turn ghost into an empty name.
    TStrColGrid other;
    TSCGCellParam* dst = other.CellParams().Add();
    dst->Assign(*src);
    EXPECT_EQ(dst->Name(), QStringLiteral("src"));
    EXPECT_EQ(dst->Col(), 9);
    EXPECT_EQ(dst->ColMax(), 0);
    EXPECT_TRUE(dst->RangeEnabled());
    EXPECT_EQ(dst->Row(), 2);
    EXPECT_EQ(dst->RowMax(), 4);
    EXPECT_EQ(dst->FontName(), QStringLiteral("ghost"));
    EXPECT_EQ(dst->Alignment(), taCenter);
    EXPECT_EQ(dst->Caption(), QStringLiteral("cap"));
    EXPECT_EQ(dst->CaptionType(), ctBottom);
    EXPECT_EQ(dst->CellColor(), clRed);
    EXPECT_TRUE(dst->CellColorEnabled());
    EXPECT_EQ(dst->Brush().Color(), clBlue);
    EXPECT_EQ(dst->Brush().Style(), bsCross);
    EXPECT_TRUE(dst->BrushEnabled());
    EXPECT_EQ(dst->FontColor(), clGreen);
    EXPECT_TRUE(dst->FontColorEnabled());
    EXPECT_EQ(dst->FontWidth(), 3);
    EXPECT_EQ(dst->ImeMode(), imHira);
    EXPECT_TRUE(dst->ImeModeEnabled());
    EXPECT_EQ(dst->Layout(), tlBottom);
    EXPECT_EQ(dst->Options(), TGridOptions{goEditing});
    EXPECT_TRUE(dst->OptionsEnabled());
    EXPECT_EQ(dst->Tag(), 42);
    // The handler is copied with the values; stopping here avoids calling an empty one below.
    ASSERT_TRUE(dst->OnEnterCell);
    dst->OnEnterCell(dst, &other, 0, 0, 0, 0);
    EXPECT_EQ(entered, 1);
}

TEST(Copying, CollectionsCopyIntoTheirOwnKindOnly)
{
    TStrColGrid a;
    AddFont(a, "F");
    AddParam(a, "p", 1, 1, 2, 2, true)->SetFontName("F");
    AddParam(a, "q", 0, 0, 0, 0, false);

    TStrColGrid b;
    AddParam(b, "old", 0, 0, 0, 0, false);
    a.Fonts().AssignTo(b.Fonts());
    a.CellParams().AssignTo(b.CellParams());
    // The parameter named old is gone: assigning replaces the target's items and does not append
    // to them.
    ASSERT_EQ(b.CellParams().Count(), 2);
    EXPECT_EQ(b.CellParams()[0]->Name(), QStringLiteral("p"));
    EXPECT_EQ(b.CellParams()[0]->FontName(), QStringLiteral("F"));
    EXPECT_EQ(b.CellParams()[1]->Name(), QStringLiteral("q"));
    ASSERT_EQ(b.Fonts().Count(), 1);
    EXPECT_EQ(b.Fonts()[0]->Name(), QStringLiteral("F"));

    // Into the other kind of collection, or an item from the other kind, the platform refuses.
    EXPECT_THROW(a.CellParams().AssignTo(b.Fonts()), Exception);
    EXPECT_THROW(b.CellParams()[0]->Assign(*a.Fonts()[0]), Exception);
    EXPECT_THROW(b.Fonts()[0]->Assign(*a.CellParams()[0]), Exception);
}

TEST(Lifecycle, ConstructionDefaultsAndTeardownWithFontsNamedByParameters)
{
    // Held by pointer so that the teardown happens at a chosen point inside the test.
    auto grid = std::make_unique<TStrColGrid>();
    EXPECT_FALSE(grid->DefaultDrawing());
    EXPECT_TRUE(grid->FocusDraw());
    EXPECT_TRUE(grid->CellDivide());
    EXPECT_EQ(grid->FocusCellColor(), clHighlight);
    EXPECT_EQ(grid->FocusCellFontColor(), clHighlightText);
    EXPECT_FALSE(grid->FocusCellFontColorEnabled());
    EXPECT_EQ(grid->ImeMode(), imDontCare);
    EXPECT_EQ(grid->LastCol(), 0);
    EXPECT_EQ(grid->LastRow(), 0);
    EXPECT_EQ(grid->CellParams().Owner(), grid.get());
    EXPECT_EQ(grid->Fonts().Owner(), grid.get());

    // Fonts go before the parameters that name them (the sanitizer run watches this).
    AddFont(*grid, "F");
    AddParam(*grid, "p", 0, 0, 0, 0, false)->SetFontName("F");
    grid->SetDesigning(true);
    // Deleting a font clears the parameters that name it, so taking down the fonts can reach into
    // the parameter list, which must still be alive then. The parameter p names F to make that
    // path run.
    grid.reset();
}
