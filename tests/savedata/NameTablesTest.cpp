/*
 * Pins the lookup tables to literal expected values, so a shifted, lost or altered entry fails
 * here. Lookups by function are also probed just outside their range, where they must return a
 * placeholder, an empty list or no value. The plain arrays are read only at valid indexes. The
 * tests share no state and can run in any order.
 */
#include "savedata/NameTables.h"

#include "savedata/Limits.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace savedata {
namespace {

TEST(ItemNameTest, CodesOutsideTheTableNameNothing)
{
    // Valid codes run from 1 to 319; 0 sits inside the table's range yet still yields the
    // placeholder.
    for (const int code : {0, 320, 511, 65535, -1})
        EXPECT_EQ(ItemName(code), "（なし）") << code;
    EXPECT_EQ(ItemName(319), "ソーサラーリング");
    EXPECT_EQ(ItemName(315), "NG");
}

// Entries spread over the table: a lost or doubled entry shifts every later code.
TEST(ItemNameTest, EntriesSitAtTheirCodes)
{
    EXPECT_EQ(ItemName(1), "!ガーネット");
    EXPECT_EQ(ItemName(13), "なぎなた");
    EXPECT_EQ(ItemName(36), "デッキブラシ");
    EXPECT_EQ(ItemName(143), "セルフボウ・S");  // full-width middle dot
    EXPECT_EQ(ItemName(207), "Rラインシールド");
    EXPECT_EQ(ItemName(272), "マジカルルージュ");
    // Names that repeat stay separate entries: "?SWORD" at 14..28, 47, 53 and 57.
    std::vector<int> swords;
    for (int code = 0; code < 320; ++code) {
        if (ItemName(code) == "?SWORD")
            swords.push_back(code);
    }
    // The run 14..28 gives 15 codes and the three stragglers make 18.
    EXPECT_EQ(swords, (std::vector<int>{14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 47, 53, 57}));
}

TEST(SpellListTest, OnlyTheThreeSpellCastersHaveAList)
{
    // ExpectedAfterRoundTrip hard-codes these same three lengths, so a changed list must be
    // changed there too.
    EXPECT_EQ(SpellList(1).size(), 18u);
    EXPECT_EQ(SpellList(2).size(), 12u);
    EXPECT_EQ(SpellList(3).size(), 24u);
    EXPECT_EQ(SpellList(1).front(), "ファーストエイド");
    EXPECT_EQ(SpellList(2).back(), "カメレオン");
    EXPECT_EQ(SpellList(3).back(), "エクステンション");
    for (const int chara : {0, 4, 5, 6, 7, 8, -1})
        EXPECT_TRUE(SpellList(chara).empty()) << chara;
}

TEST(FormListsTest, TextsKeepTheirHalfWidthCharacters)
{
    // Escapes keep the half-width U+FF70 distinct from its full-width twin, which looks nearly
    // identical in an editor.
    EXPECT_EQ(CharacterNames[2], "\u30AF\u30E9\uFF70\u30B9");                                // クラｰス
    EXPECT_EQ(CharacterNames[6], "\uFF8C\uFF9F\uFF97\uFF91\uFF8A\uFF9E\uFF99\uFF84\uFF9E");  // ﾌﾟﾗﾑﾊﾞﾙﾄﾞ
    EXPECT_EQ(CharacterNames[7], "？？？？");
    // The index counts from 0 but the label from 1, hence 17 against "18".
    EXPECT_EQ(SkillNames[17], "18 : （空白）");
    EXPECT_EQ(SkillNames[36], "37 : 奥義 転移蒼破斬");
    EXPECT_EQ(TitleNames[13], "（空白）");
    EXPECT_EQ(ValuableNames[20], "ロザニアのドレス");
    EXPECT_EQ(EventNames[11], "ワイヴァーンを倒した");
    EXPECT_EQ(StatLabels[23], "★の数");
}

TEST(EditBoxLimitTest, EveryBoxHasItsLimitAndOnlyThoseBoxes)
{
    // 0 and 11 are the neighbours just outside the boxes 1 to 10.
    EXPECT_EQ(EditBoxLimit(0), std::nullopt);
    EXPECT_EQ(EditBoxLimit(11), std::nullopt);
    EXPECT_EQ(EditBoxLimit(1), 100u);
    EXPECT_EQ(EditBoxLimit(4), 65535u);
    EXPECT_EQ(EditBoxLimit(8), 60000u);
    EXPECT_EQ(EditBoxLimit(9), 16777215u);
    EXPECT_EQ(EditBoxLimit(10), 15u);
}

}  // namespace
}  // namespace savedata
