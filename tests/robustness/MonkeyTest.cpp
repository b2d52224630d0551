// The whole window driven at random, as a user who tries everything would: clicks on every kind of
// control, keys and typed text, paste, page, slot and companion switches, saves and opens of other
// files, with the dialogs answered at random and I/O faults injected now and then. After every event
// the files on disk are checked: a file changes only at a save, only in its current slot, sealed and
// with its length kept; an error is reported exactly when a fault was injected.
//
// The seed is printed; MONKEY_SEED repeats a run, MONKEY_EVENTS makes it longer.
#include "FormFixture.h"

#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QTabBar>
#include <QWheelEvent>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <sstream>

namespace {

using savedata::FileStep;

unsigned EnvNumber(const char* name, unsigned fallback)
{
    bool ok = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// A file the monkey may open, and what opening it must lead to.
struct Candidate {
    QString path;
    enum Kind { Valid, Refused, Failing } kind;
};

// Answers the open dialog with a random candidate (or a cancel) and every question at random,
// recording what it was asked like the scripted prompter does.
class MonkeyPrompter : public ScriptedPrompter {
public:
    QString ChooseOpenFile(QWidget* parent, const QString& filter) override
    {
        if (!openAnswers.empty())
            return ScriptedPrompter::ChooseOpenFile(parent, filter);
        // A cancel now and then, a file that opens half the time, so that most events meet a loaded file.
        const unsigned roll = (*random)() % 10;
        if (roll == 0)
            return QString();
        std::vector<const Candidate*> pool;
        for (const Candidate& c : candidates) {
            if ((c.kind == Candidate::Valid) == (roll <= 5))
                pool.push_back(&c);
        }
        chosen = pool[(*random)() % pool.size()];
        if (chosen->kind == Candidate::Failing)
            faults->FailAt(FileStep::Read, EIO);
        return chosen->path;
    }
    MessageAnswer ShowMessage(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override
    {
        if (buttons == MessageButtons::YesNo && answers.empty())
            QueueAnswer((*random)() % 2 == 0 ? MessageAnswer::Yes : MessageAnswer::No);
        return ScriptedPrompter::ShowMessage(parent, text, caption, icon, buttons);
    }

    std::mt19937* random = nullptr;
    savedata::FaultInjectingFileServices* faults = nullptr;
    std::vector<Candidate> candidates;
    const Candidate* chosen = nullptr;  // the candidate of the last open, until the next event
};

class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seed = EnvNumber("MONKEY_SEED", 20261215u);
        events = EnvNumber("MONKEY_EVENTS", 20000u);
        std::printf("monkey: seed %u, %u events (MONKEY_SEED, MONKEY_EVENTS)\n", seed, events);
        std::fflush(stdout);
        random.seed(seed);
        prompter.random = &random;
        prompter.faults = &files;

        // Files that can be saved into: three saves in a file longer than the minimum, and one with a
        // save in slot 2 alone; both full of bytes that differ, so a stray write shows.
        SrmBuilder three(8192 + 77);
        three.Pattern().Valid(1).Valid(2).Valid(3);
        SrmBuilder second(8192);
        second.Pattern().Valid(2);
        for (std::size_t i = 0; i < second.bytes.size(); ++i)
            second.bytes[i] = static_cast<std::uint8_t>(second.bytes[i] ^ (i >> 5));
        second.Valid(2);
        mainPath = three.WriteTo(dir, QStringLiteral("main.srm"));
        const QString secondPath = second.WriteTo(dir, QStringLiteral("second slot.srm"));
        const QString small = SrmBuilder(8191).Pattern().Valid(1).WriteTo(dir, QStringLiteral("small.srm"));
        const QString unsigned_ = SrmBuilder(8192).WriteTo(dir, QStringLiteral("no signature.srm"));
        QDir(dir.path()).mkdir(QStringLiteral("folder.srm"));
        prompter.candidates = {
            {mainPath, Candidate::Valid},
            {secondPath, Candidate::Valid},
            {small, Candidate::Refused},
            {unsigned_, Candidate::Refused},
            {QDir(dir.path()).filePath(QStringLiteral("folder.srm")), Candidate::Refused},
            {QDir(dir.path()).filePath(QStringLiteral("missing.srm")), Candidate::Refused},
            {secondPath, Candidate::Failing},
        };
        for (const Candidate& c : prompter.candidates) {
            if (QFileInfo(c.path).isFile())
                onDisk[c.path] = ReadBytes(c.path);
        }

        form = std::make_unique<TFrmMain>(prompter, files);
        ShowForm();
        prompter.QueueOpen(mainPath);
        form->findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
        ASSERT_TRUE(form->FileLoaded());
        prompter.Clear();

        // Every kind of control the user can reach with the mouse.
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (qobject_cast<QAbstractButton*>(w) || dynamic_cast<TCheckListBox*>(w) || dynamic_cast<TStrColGrid*>(w) ||
                dynamic_cast<TplEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QTabBar*>(w))
                clickable.push_back(w);
        }
        for (const char* name : {"mnuOpen", "mnuSave", "mnuSave1", "mnuSave2", "mnuSave3"})
            menu.push_back(form->findChild<QAction*>(QString::fromLatin1(name)));
    }
    void TearDown() override { form.reset(); }

    void ShowForm()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    unsigned Below(unsigned n) { return static_cast<unsigned>(random() % n); }
    template <typename T>
    const T& Pick(const std::vector<T>& items)
    {
        return items[Below(static_cast<unsigned>(items.size()))];
    }
    QPoint PointIn(const QWidget* w)
    {
        return QPoint(static_cast<int>(Below(std::max(1, w->width()))),
                      static_cast<int>(Below(std::max(1, w->height()))));
    }
    static QWidget* MouseTarget(QWidget* w)
    {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            return area->viewport();
        return w;
    }
    QWidget* Focused() const
    {
        QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w : form.get();
    }

    QString RandomText()
    {
        static const std::vector<QString> pieces = {
            QStringLiteral("0"),     QStringLiteral("7"),           QStringLiteral("300"),
            QStringLiteral("65536"), QStringLiteral("99999999999"), QStringLiteral("-5"),
            QStringLiteral("$FF"),   QStringLiteral("0x1F"),        QStringLiteral(" 12"),
            QStringLiteral("abc"),   QStringLiteral("あいう"),      QStringLiteral("１２"),
            QStringLiteral("1\n2"),  QStringLiteral("\t"),          QString(),
            QStringLiteral("319"),
        };
        QString text;
        for (unsigned n = Below(3) + 1; n > 0; --n)
            text += Pick(pieces);
        return text;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focused(), key, modifiers);
    }

    // One random user event; returns what it was, for the failure message.
    std::string OneEvent()
    {
        std::ostringstream what;
        static const std::vector<Qt::Key> keys = {
            Qt::Key_F2,     Qt::Key_Return,   Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab,    Qt::Key_Backtab,
            Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Home,   Qt::Key_End,
            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F11,   Qt::Key_F12,    Qt::Key_Delete, Qt::Key_Backspace,
            Qt::Key_Space,  Qt::Key_Insert,   Qt::Key_F4,    Qt::Key_A,      Qt::Key_Minus,  Qt::Key_Dollar,
        };
        switch (Below(20)) {
        case 0:
        case 1:
        case 2: {  // a click somewhere on a control of the page shown
            QWidget* w = Pick(clickable);
            if (!w->isVisible() || qobject_cast<QComboBox*>(w) != nullptr) {
                what << "nothing (" << w->objectName().toStdString() << " hidden)";
                break;
            }
            QWidget* target = MouseTarget(w);
            const QPoint at = PointIn(target);
            what << "click " << w->metaObject()->className() << " " << w->objectName().toStdString() << " at " << at.x()
                 << "," << at.y();
            if (Below(6) == 0)
                QTest::mouseDClick(target, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(target, Qt::LeftButton, {}, at);
            break;
        }
        case 3: {  // a drag inside a list or a grid
            QWidget* w = Pick(clickable);
            if (!w->isVisible() ||
                (dynamic_cast<TCheckListBox*>(w) == nullptr && dynamic_cast<TStrColGrid*>(w) == nullptr)) {
                what << "nothing";
                break;
            }
            QWidget* target = MouseTarget(w);
            const QPoint from = PointIn(target), to = PointIn(target);
            what << "drag in " << w->objectName().toStdString();
            QTest::mousePress(target, Qt::LeftButton, {}, from);
            QTest::mouseMove(target, to);
            QTest::mouseRelease(target, Qt::LeftButton, {}, to);
            break;
        }
        case 4:
        case 5:
        case 6:
        case 7: {  // a key to whatever holds the focus
            const Qt::Key key = Pick(keys);
            const Qt::KeyboardModifiers mods = Below(8) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
            what << "key " << key << (mods ? " shift" : "") << " to " << Focused()->objectName().toStdString();
            Key(key, mods);
            break;
        }
        case 8:
        case 9:
        case 10: {  // digits and other characters typed
            const QString text = Below(4) == 0 ? RandomText() : QString::number(Below(100000));
            what << "type '" << text.toStdString() << "' to " << Focused()->objectName().toStdString();
            for (QChar c : text) {
                if (c == QLatin1Char('\n'))
                    QTest::keyClick(Focused(), Qt::Key_Return);
                else if (c == QLatin1Char('\t'))
                    QTest::keyClick(Focused(), Qt::Key_Tab);
                else if (c.unicode() >= 32 && c.unicode() < 127)
                    QTest::keyClick(Focused(), c.toLatin1());
                else {
                    QInputMethodEvent commit;
                    commit.setCommitString(QString(c));
                    QApplication::sendEvent(Focused(), &commit);
                }
                QApplication::processEvents();
            }
            break;
        }
        case 11: {  // paste
            const QString text = RandomText();
            QApplication::clipboard()->setText(text);
            what << "paste '" << text.toStdString() << "' to " << Focused()->objectName().toStdString();
            Key(Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case 12: {  // the wheel over a grid or list
            QWidget* w = Pick(clickable);
            if (!w->isVisible() || qobject_cast<QAbstractScrollArea*>(w) == nullptr) {
                what << "nothing";
                break;
            }
            QWidget* target = MouseTarget(w);
            const QPointF at(PointIn(target));
            QWheelEvent wheel(at, target->mapToGlobal(at), {}, QPoint(0, Below(2) == 0 ? 120 : -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            what << "wheel over " << w->objectName().toStdString();
            QApplication::sendEvent(target, &wheel);
            break;
        }
        case 13: {  // another page, by its tab
            auto* bar = form->findChild<QTabWidget*>(QStringLiteral("pCtrl"))->tabBar();
            const int tab = static_cast<int>(Below(3));
            what << "page " << tab;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            break;
        }
        case 14: {  // another companion position
            auto* radio = form->findChild<QRadioButton*>(QStringLiteral("rdoChara%1").arg(2 + Below(4)));
            what << "companion " << radio->objectName().toStdString();
            if (radio->isVisible())
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            else
                radio->click();
            break;
        }
        case 15: {  // a combo box stepped with the keys, as the user chooses without the list
            auto* combo =
                form->findChild<QComboBox*>(Below(2) == 0 ? QStringLiteral("cmbChara") : QStringLiteral("cmbTitle"));
            static const std::vector<Qt::Key> steps = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                                                       Qt::Key_PageDown};
            const Qt::Key key = Pick(steps);
            what << "combo " << combo->objectName().toStdString() << " key " << key;
            combo->setFocus();
            QTest::keyClick(combo, key);
            break;
        }
        case 16: {  // a menu entry: open, save or a slot
            QAction* action = Pick(menu);
            what << "menu " << action->objectName().toStdString();
            if (action->objectName() == QLatin1String("mnuSave"))
                ArmSaveFault(what);
            action->trigger();
            break;
        }
        case 17: {  // the shortcuts of save and open
            const bool save = Below(3) != 0;
            what << (save ? "ctrl+s" : "ctrl+o");
            if (save)
                ArmSaveFault(what);
            QTest::keyClick(form.get(), save ? Qt::Key_S : Qt::Key_O, Qt::ControlModifier);
            break;
        }
        case 18: {  // the focus moved by a click on a box or a grid, then a key that edits
            std::vector<QWidget*> editors;
            for (QWidget* w : clickable) {
                if (w->isVisible() && w->isEnabled() && (dynamic_cast<TStrColGrid*>(w) || dynamic_cast<TplEdit*>(w)))
                    editors.push_back(w);
            }
            if (editors.empty()) {
                what << "nothing";
                break;
            }
            QWidget* w = Pick(editors);
            what << "focus " << w->objectName().toStdString() << " and F2";
            w->setFocus();
            Key(Qt::Key_F2);
            break;
        }
        default: {  // exit, then the program started again on the same file
            if (Below(20) != 0) {
                what << "ctrl+a";
                Key(Qt::Key_A, Qt::ControlModifier);
                break;
            }
            what << "exit and start again";
            form->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
            form.reset();
            form = std::make_unique<TFrmMain>(prompter, files);
            ShowForm();
            clickable.clear();
            for (QWidget* w : form->findChildren<QWidget*>()) {
                if (qobject_cast<QAbstractButton*>(w) || dynamic_cast<TCheckListBox*>(w) ||
                    dynamic_cast<TStrColGrid*>(w) || dynamic_cast<TplEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                    qobject_cast<QTabBar*>(w))
                    clickable.push_back(w);
            }
            menu.clear();
            for (const char* name : {"mnuOpen", "mnuSave", "mnuSave1", "mnuSave2", "mnuSave3"})
                menu.push_back(form->findChild<QAction*>(QString::fromLatin1(name)));
            break;
        }
        }
        QApplication::processEvents();
        return what.str();
    }

    // A save may meet a full disk, a failing flush, a write cut short and then failing, or a file that
    // can no longer be opened.
    void ArmSaveFault(std::ostringstream& what)
    {
        switch (Below(12)) {
        case 0:
            files.FailAt(FileStep::Write, ENOSPC);
            armed = FileStep::Write;
            what << " [no space]";
            break;
        case 1:
            files.LimitTransfer(1000);
            files.FailAt(FileStep::Write, ENOSPC, 1);
            armed = FileStep::Write;
            what << " [no space after 1000 bytes]";
            break;
        case 2:
            files.FailAt(FileStep::Flush, EIO);
            armed = FileStep::Flush;
            what << " [fsync fails]";
            break;
        case 3:
            files.FailAt(FileStep::Open, EACCES);
            armed = FileStep::Open;
            what << " [open fails]";
            break;
        default: break;
        }
    }
    void Disarm()
    {
        for (FileStep step : {FileStep::Open, FileStep::Read, FileStep::Write, FileStep::Flush})
            files.FailAt(step, 0, 0, 0);
        files.LimitTransfer(0);
        armed.reset();
    }

    // The files on disk after an event: unchanged, or changed by a save in the loaded file's current
    // slot alone, sealed, length kept. Errors reported exactly for the faults that were met.
    void Check(std::size_t messagesBefore, int writesBefore, const std::array<int, 6>& callsBefore)
    {
        const bool wrote = files.Calls(FileStep::Write) != writesBefore;
        for (auto& [path, before] : onDisk) {
            const auto now = ReadBytes(path);
            if (now == before)
                continue;
            ASSERT_TRUE(wrote) << path.toStdString() << " changed without a save";
            const auto& save = form->SaveData();
            ASSERT_EQ(QString::fromStdString(save.SaveFileName.string()), path) << "a file not loaded was written";
            ASSERT_EQ(now.size(), before.size()) << "length changed";
            const int slot = save.CurrentSlotNumber();
            const std::size_t first = SrmBuilder::FileOffset(slot, 0), end = first + SrmBuilder::kSlotSize;
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (i < first || i >= end) {
                    ASSERT_EQ(now[i], before[i]) << "byte " << i << " outside slot " << slot << " changed";
                } else {
                    ASSERT_EQ(now[i], save.SaveImage[static_cast<std::size_t>(save.SlotBase) + (i - first)])
                        << "slot " << slot << " half-written at byte " << i;
                }
            }
            ASSERT_EQ(SlotSum(now, slot), 0) << "slot " << slot << " not sealed";
            ASSERT_EQ(now[first + 5], slot - 1) << "slot index byte";
            before = now;
            ++saves;
        }

        int errors = 0;
        for (std::size_t m = messagesBefore; m < prompter.messages.size(); ++m) {
            if (prompter.messages[m].icon == MessageIcon::Error)
                ++errors;
        }
        // A fault that was reached must be reported, and nothing else may end in the error report.
        bool faultMet = false;
        if (armed)
            faultMet = files.Calls(*armed) > callsBefore[static_cast<std::size_t>(*armed)];
        if (prompter.chosen != nullptr && prompter.chosen->kind == Candidate::Failing)
            faultMet = files.Calls(FileStep::Read) > callsBefore[static_cast<std::size_t>(FileStep::Read)];
        if (errors != 0 && !faultMet) {
            const auto& m = prompter.messages.back();
            FAIL() << "unexpected error report: " << m.text.toStdString();
        }
        if (faultMet) {
            ASSERT_EQ(errors, 1) << "an injected fault was not reported (or reported twice)";
        }
        faultsReported += errors;
    }

    unsigned seed = 0, events = 0, loadedEvents = 0;
    int saves = 0, faultsReported = 0;
    std::mt19937 random;
    QTemporaryDir dir;
    MonkeyPrompter prompter;
    savedata::FaultInjectingFileServices files;
    std::unique_ptr<TFrmMain> form;
    QString mainPath;
    std::map<QString, std::vector<std::uint8_t>> onDisk;
    std::vector<QWidget*> clickable;
    std::vector<QAction*> menu;
    std::optional<FileStep> armed;
};

TEST_F(MonkeyTest, RandomEventsNeverCrashAndTheFileChangesOnlyAtSaves)
{
    std::deque<std::string> recent;
    for (unsigned n = 0; n < events; ++n) {
        const std::size_t messages = prompter.messages.size();
        const int writes = files.Calls(FileStep::Write);
        std::array<int, 6> calls{};
        for (std::size_t s = 0; s < calls.size(); ++s)
            calls[s] = files.Calls(static_cast<FileStep>(s));
        prompter.chosen = nullptr;
        recent.push_back(std::to_string(n) + ": " + OneEvent());
        if (recent.size() > 25)
            recent.pop_front();
        Check(messages, writes, calls);
        loadedEvents += form->FileLoaded() ? 1 : 0;
        Disarm();
        if (HasFatalFailure() || HasFailure()) {
            std::string trail;
            for (const std::string& line : recent)
                trail += "\n  " + line;
            FAIL() << "seed " << seed << ", after event " << n << "; the last events:" << trail;
        }
        if (prompter.messages.size() > 1000)
            prompter.messages.clear();
        if ((n + 1) % 10000 == 0) {
            std::printf("monkey: %u events so far\n", n + 1);
            std::fflush(stdout);
        }
    }
    std::printf("monkey: %u events, %u of them with a file loaded; %d saves reached the file, %d faults reported\n",
                events, loadedEvents, saves, faultsReported);

    // The window still works: open the main file, edit, save.
    prompter.Clear();
    prompter.QueueOpen(mainPath);
    form->findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
    ASSERT_TRUE(form->FileLoaded());
    form->findChild<QTabWidget*>(QStringLiteral("pCtrl"))->setCurrentIndex(0);
    auto* grid = form->findChild<TStrColGrid*>(QStringLiteral("sGrid1"));
    grid->setFocus();
    grid->FocusCell(1, 1);
    for (char c : {'4', '2'}) {
        QTest::keyClick(QApplication::focusWidget(), c);
        QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    prompter.QueueAnswer(MessageAnswer::Yes);
    form->findChild<QAction*>(QStringLiteral("mnuSave"))->trigger();
    EXPECT_EQ(FieldOf(ReadBytes(mainPath), 1, 85, 1), 42u);
}

}  // namespace
