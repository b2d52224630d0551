// The editor reads and writes nothing but the chosen save: a whole session (open, edit, save, a
// second open, exit) in a home, configuration folder and runtime folder of its own leaves them empty.
#include "EditorSession.h"

#include <sys/stat.h>

namespace e2e {
namespace {

class WritesNothing : public EditorWindow {
protected:
    void SetUp() override
    {
        base_ = fs::temp_directory_path() / ("e2e 空のホーム " + std::to_string(getpid()));
        for (const fs::path& folder : {home(), config(), runtime()})
            fs::create_directories(folder);
        // Qt takes a runtime folder only when no one else may enter it.
        chmod(runtime().c_str(), 0700);
        environment_ = {{"HOME", home()}, {"XDG_CONFIG_HOME", config()}, {"XDG_RUNTIME_DIR", runtime()}};
        EditorWindow::SetUp();
    }
    void TearDown() override
    {
        EditorWindow::TearDown();
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    fs::path home() const { return base_ / "home"; }
    fs::path config() const { return base_ / "config"; }
    fs::path runtime() const { return base_ / "runtime"; }

    // Every file and folder under `folder`, one per line.
    static std::string Left(const fs::path& folder)
    {
        std::string found;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            found += entry.path().string() + "\n";
        return found;
    }

    fs::path base_;
};

TEST_F(WritesNothing, OpenEditSaveReopenAndExitLeaveHomeConfigurationAndRuntimeEmpty)
{
    std::vector<std::uint8_t> bytes = MakeSave();
    ++bytes[savedata::kImageOffset + savedata::kChecksumOffset];  // unsealed, so the save shows
    std::ofstream(file_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog());
    ClickOnPage(10 + 60 + 25, 12 + 16 + 8);  // sGrid1's level cell
    Key("4 2 Return");
    Key("ctrl+s");
    const std::string question = WaitForWindow("保存確認", 10s);
    ASSERT_FALSE(question.empty()) << "the save question did not appear";
    Key("Return");
    ASSERT_TRUE(WaitForWindowGone(question));
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(file_)[savedata::kImageOffset + kLevelOffset] == 42; }))
        << "the edit was not saved";
    Activate(window_);

    // The second open starts in the folder of the first file, so its bare name is enough; in any
    // other folder the dialog would answer that no such file exists and stay open.
    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog(file_.filename().string()));

    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());

    EXPECT_EQ(Left(home()), "");
    EXPECT_EQ(Left(config()), "");
    EXPECT_EQ(Left(runtime()), "") << "the single-copy marker outlived the program";
}

}  // namespace
}  // namespace e2e
