// The three pages of a save that looks like one from a game in progress, photographed window by
// window into the screenshot folder, from which scripts/screenshots copies them into docs/.
#include "EditorSession.h"
#include "tests/ShowcaseSave.h"

namespace e2e {
namespace {

// The window's pixels as a PPM, read back for comparing two pictures.
std::vector<std::uint8_t> Pixels(const std::string& window, const fs::path& scratch)
{
    std::system(("import -window " + window + " " + Quote("ppm:" + scratch.string()) + " 2>/dev/null").c_str());
    return ReadAll(scratch);
}

class ReadmeScreenshots : public EditorWindow {
protected:
    // Waits until the window shows something other than `before` and holds still, then saves it.
    std::vector<std::uint8_t> Photograph(const std::string& name, const std::vector<std::uint8_t>& before)
    {
        const fs::path scratch = dir_ / "window.ppm";
        std::vector<std::uint8_t> last;
        const bool settled = WaitUntil([&] {
            std::vector<std::uint8_t> now = Pixels(window_, scratch);
            const bool still = !now.empty() && now != before && now == last;
            last = std::move(now);
            return still;
        });
        EXPECT_TRUE(settled) << name << ": the window did not settle on a new picture";
        fs::create_directories(SCREENSHOT_DIR);
        std::system(("import -window " + window_ + " " + Quote(std::string(SCREENSHOT_DIR) + "/" + name + ".png") +
                     " 2>/dev/null")
                        .c_str());
        return last;
    }
};

TEST_F(ReadmeScreenshots, ShowsEachPageOfASaveInProgress)
{
    const std::vector<std::uint8_t> bytes = showcase::ShowcaseSave();
    std::ofstream(file_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::vector<std::uint8_t> empty = Pixels(window_, dir_ / "empty.ppm");
    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog());
    const std::vector<std::uint8_t> lead = Photograph("page-lead", empty);
    Key("ctrl+Tab");
    const std::vector<std::uint8_t> companions = Photograph("page-companions", lead);
    Key("ctrl+Tab");
    Photograph("page-events-items", companions);
}

}  // namespace
}  // namespace e2e
