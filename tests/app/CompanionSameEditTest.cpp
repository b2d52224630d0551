// The same edit made in the window and through the command-line companion's `load` gives the same
// file, byte for byte: both front ends enter values through one set of limits and one pair of
// load and store sequences.
#include "FormFixture.h"
#include "cli/Program.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SameEdit {
    const char* name;
    std::function<void(FormTest&)> window;  // the edit as the user makes it, on an opened slot 1
    // The edit as a document; it may read the window before the edit (for a toggle's new state).
    std::function<std::string(FormTest&)> document;
};

class CompanionSameEditTest : public FormTest, public ::testing::WithParamInterface<SameEdit> {
public:
    // FormTest's fixture members are protected; the cases reach them through these.
    void Cell(int grid, int col, int row, const char* text) { TypeIntoCell(grid, col, row, QString::fromLatin1(text)); }
    void Box(int n, const char* text) { TypeIntoBox(n, QString::fromLatin1(text)); }
    void Toggle(const char* list, int item) { ToggleEntry(List(list), item); }
    bool IsChecked(const char* list, int item) { return List(list)->Checked(item); }
    void Click(const char* list, int item) { ClickEntry(List(list), item); }
    void Position(int n) { ChoosePosition(n); }
    void Character(int index) { ChooseCharacter(index); }
    void Title(int index)
    {
        QComboBox* combo = Combo("cmbTitle");
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void Page(int index) { ShowPage(index); }
};

std::string Flag(bool b) { return b ? "true" : "false"; }
// `n` empty objects, so that the next entry of a JSON array is entry n.
std::string Skip(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "{}, ";
    return s;
}

TEST_P(CompanionSameEditTest, WindowAndLoadWriteTheSameFile)
{
    const SameEdit& edit = GetParam();
    SrmBuilder srm;
    srm.Pattern().Valid(1).Valid(3);
    srm.Put(1, 2362, 1, 2);  // a title the list shows (the pattern's 153 is kept whatever is chosen)
    const QString viaWindow = srm.WriteTo(dir, QStringLiteral("window.srm"));
    const QString viaLoad = srm.WriteTo(dir, QStringLiteral("load.srm"));
    const QString unedited = srm.WriteTo(dir, QStringLiteral("unedited.srm"));

    Open(viaWindow);
    ASSERT_EQ(prompter.messages.size(), 0u);
    const std::string document = edit.document(*this);
    edit.window(*this);
    // The companion's load stores every position, as a user who visits each before saving.
    for (int position = 2; position <= 5; ++position)
        ChoosePosition(position);
    SaveAnswering(MessageAnswer::Yes);

    const auto load = [](const QString& file, const std::string& text) {
        const std::string path = file.toStdString();
        const char* argv[] = {"solmerica-save", "load", path.c_str(), "--slot", "1"};
        std::istringstream in(text);
        std::ostringstream out, err;
        EXPECT_EQ(savecli::Run(5, argv, {in, out, err}), savecli::kSuccess) << err.str();
    };
    load(viaLoad, document);
    load(unedited, "{}");

    const auto window = ReadBytes(viaWindow), loaded = ReadBytes(viaLoad);
    ASSERT_TRUE(window != ReadBytes(unedited)) << "the edit changed nothing, so the case proves nothing";
    ASSERT_EQ(window.size(), loaded.size());
    for (std::size_t i = 0; i < window.size(); ++i)
        ASSERT_EQ(window[i], loaded[i]) << "file offset " << i << " (slot offset " << static_cast<long>(i) - 256 << ")";
}

using T = CompanionSameEditTest;

// A field of every kind: grid cells (plain, clamped, item codes), boxes (plain, clamped), check
// lists, the mastery box of a selected skill, combo boxes, a companion's character with its spells,
// and the inventory's code and count.
const std::vector<SameEdit> kEdits{
    SameEdit{"lead_grid_cell", [](FormTest& t) { static_cast<T&>(t).Cell(1, 1, 1, "42"); },
             [](FormTest&) { return std::string(R"({"lead": {"level": 42}})"); }},
    SameEdit{"lead_grid_cell_clamped", [](FormTest& t) { static_cast<T&>(t).Cell(1, 1, 1, "300"); },
             [](FormTest&) { return std::string(R"({"lead": {"level": 300}})"); }},
    SameEdit{"stars_clamped", [](FormTest& t) { static_cast<T&>(t).Cell(1, 1, 24, "9"); },
             [](FormTest&) { return std::string(R"({"lead": {"stars": 9}})"); }},
    SameEdit{"equipment_code", [](FormTest& t) { static_cast<T&>(t).Cell(1, 1, 15, "204"); },
             [](FormTest&) {
                 return std::string(R"({"lead": {"equipment": [{}, {}, {"code": 204, "name": "スターシールド"}]}})");
             }},
    SameEdit{"box", [](FormTest& t) { static_cast<T&>(t).Box(7, "123456"); },
             [](FormTest&) { return std::string(R"({"world": {"money": 123456}})"); }},
    SameEdit{"box_clamped", [](FormTest& t) { static_cast<T&>(t).Box(8, "65000"); },
             [](FormTest&) { return std::string(R"({"world": {"food": 65000}})"); }},
    SameEdit{"position_box", [](FormTest& t) { static_cast<T&>(t).Box(4, "300"); },
             [](FormTest&) { return std::string(R"({"world": {"position": {"z": 300}}})"); }},
    SameEdit{"event_check_list",
             [](FormTest& t) {
                 static_cast<T&>(t).Page(2);
                 static_cast<T&>(t).Toggle("clstEvnt", 3);
             },
             [](FormTest& t) {
                 return R"({"events": [)" + Skip(3) + R"({"set": )" +
                        Flag(!static_cast<T&>(t).IsChecked("clstEvnt", 3)) + "}]}";
             }},
    SameEdit{"skill_check_list",
             [](FormTest& t) {
                 static_cast<T&>(t).Page(0);
                 static_cast<T&>(t).Toggle("clstOugi", 7);
             },
             [](FormTest& t) {
                 return R"({"lead": {"skills": [)" + Skip(7) + R"({"learned": )" +
                        Flag(!static_cast<T&>(t).IsChecked("clstOugi", 7)) + "}]}}";
             }},
    SameEdit{"mastery_box",
             [](FormTest& t) {
                 static_cast<T&>(t).Page(0);
                 static_cast<T&>(t).Click("clstOugi", 4);
                 static_cast<T&>(t).Box(1, "77");
             },
             [](FormTest&) { return R"({"lead": {"skills": [)" + Skip(4) + R"({"mastery": 77}]}})"; }},
    SameEdit{"title_combo", [](FormTest& t) { static_cast<T&>(t).Title(5); },
             [](FormTest&) { return std::string(R"({"lead": {"title": {"index": 5, "name": "フェンサー"}}})"); }},
    SameEdit{
        "companion_character_and_spell",
        [](FormTest& t) {
            static_cast<T&>(t).Page(1);
            static_cast<T&>(t).Position(3);
            static_cast<T&>(t).Character(3);
            static_cast<T&>(t).Toggle("clstJutu", 2);
        },
        // Position 3's spell flag 2 (slot offset 424) holds 155 in the pattern: shown learned, then toggled.
        [](FormTest&) {
            return std::string(
                R"({"companions": [{}, {"character": {"index": 3, "name": "アーチェ"}, "spells": [{}, {}, {"learned": false}]}]})");
        }},
    SameEdit{"companion_grid_cell_clamped",
             [](FormTest& t) {
                 static_cast<T&>(t).Position(4);
                 static_cast<T&>(t).Cell(2, 1, 2, "99999");
             },
             [](FormTest&) { return std::string(R"({"companions": [{}, {}, {"current_hp": 99999}]})"); }},
    SameEdit{"inventory_code_and_count",
             [](FormTest& t) {
                 static_cast<T&>(t).Cell(3, 1, 5, "272");
                 static_cast<T&>(t).Cell(3, 2, 5, "20");
             },
             [](FormTest&) { return R"({"inventory": [)" + Skip(4) + R"({"code": 272, "count": 20}]})"; }},
    SameEdit{"inventory_code_clamped", [](FormTest& t) { static_cast<T&>(t).Cell(3, 1, 320, "999"); },
             [](FormTest&) { return R"({"inventory": [)" + Skip(319) + R"({"code": 999}]})"; }},
};

INSTANTIATE_TEST_SUITE_P(FieldKinds, CompanionSameEditTest, ::testing::ValuesIn(kEdits),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
