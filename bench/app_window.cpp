// The window's figures, each against what a Qt developer would write for the same effect:
//   load_window  the load sequence into the shown form, against the same texts, checks and
//                indices set into the same widgets in a plain loop;
//   slot_switch  a slot switch of the form, against the store and load walks through a view that
//                does nothing plus that plain loop;
//   grid_paint   the inventory grid painted into an image at the top and one page down, against a
//                QTableWidget of the same size, columns and content;
//   cell_edit    a digit typed into a count of the inventory grid, whose editor opens with it, from
//                the key press to the painted window, against the same in that QTableWidget;
//   save         the save command (store sequence, seal, positioned write, flush), against a bare
//                positioned write of a slot and a flush on the same file, run in pairs.
// The file lies in bench-data/ beside bin/, on the disk of the build, never on a memory file system.
#include "app/FormFont.h"
#include "app/FrmMain.h"
#include "app/ScriptedPrompter.h"
#include "app/Utf8.h"
#include "bench/NoOpView.h"
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "savedata/FieldMap.h"
#include "savedata/NameTables.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSlotSize = 2560, kFirstSlot = 256;

// Slots 1 and 2 hold saves whose bytes differ from one to the next, so every control gets a value.
QString WriteSaveFile()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data");
    QDir().mkpath(folder);
    QByteArray bytes(8192, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    for (int slot = 0; slot < 2; ++slot) {
        const char signature[] = {0x54, 0x61, 0x6C, 0x65, static_cast<char>(0xB0)};
        for (int k = 0; k < 5; ++k)
            bytes[kFirstSlot + slot * kSlotSize + k] = signature[k];
    }
    const QString path = folder + QStringLiteral("/bench.srm");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The shown form holding the file, slot 1 current.
struct Window {
    ScriptedPrompter prompter;
    std::unique_ptr<TFrmMain> form;
    QString path;

    Window()
    {
        path = WriteSaveFile();
        form = std::make_unique<TFrmMain>(prompter);
        form->show();
        QApplication::setActiveWindow(form.get());
        prompter.QueueOpen(path);
        form->mnuOpenClick(nullptr);
        if (!form->FileLoaded())
            qFatal("the form did not open %s", qPrintable(path));
        QApplication::processEvents();
    }
    template <typename T>
    T* Named(const QString& name) const
    {
        T* widget = form->findChild<T*>(name);
        if (widget == nullptr)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QAction* SlotEntry(int n) const { return Named<QAction>(QStringLiteral("mnuSave%1").arg(n)); }
};

// Made on first use and destroyed before the application object.
std::unique_ptr<Window> gWindow;

// The window with page `page` shown and every pending paint done, so that no benchmark inherits
// the state another one left: the repetitions run in random order.
Window& TheWindow(int page = 0)
{
    if (!gWindow)
        gWindow = std::make_unique<Window>();
    gWindow->Named<QTabWidget>(QStringLiteral("pCtrl"))->setCurrentIndex(page);
    QApplication::processEvents();
    return *gWindow;
}

constexpr int kInventoryPage = 2;

// The walks' own cost for the slot switch's peer, with the window's selection.
class NoOpFormView final : public NoOpView {
public:
    explicit NoOpFormView(const TFrmMain& form) : NoOpView(0), form_(form) {}
    int CompanionNo() const override { return form_.CompanionNo(); }
    int SkillIndex() const override { return form_.SkillIndex(); }
    int ShownCharacter() const override { return form_.ShownCharacter(); }

private:
    const TFrmMain& form_;
};

// What the load sequence puts into the widgets, worked out once; Run() sets it in a plain loop.
class PlainLoad final : public savedata::FieldView {
public:
    PlainLoad(Window& window, const savedata::SaveFile& save) : window_(window)
    {
        for (int n = 1; n <= 3; ++n)
            grids_[static_cast<std::size_t>(n - 1)] = window.Named<TStrColGrid>(QStringLiteral("sGrid%1").arg(n));
        for (int n = 1; n <= 10; ++n)
            boxes_[static_cast<std::size_t>(n - 1)] = window.Named<TplEdit>(QStringLiteral("txtValue%1").arg(n));
        for (std::size_t i = 0; i < lists_.size(); ++i)
            lists_[i] = window.Named<TCheckListBox>(ToQString(savedata::kCheckListNames[i]));
        combos_ = {window.Named<QComboBox>(QStringLiteral("cmbChara")),
                   window.Named<QComboBox>(QStringLiteral("cmbTitle"))};
        npc_ = window.Named<QCheckBox>(QStringLiteral("chkNpc"));

        savedata::SaveFile copy = save;
        savedata::LoadSequence(copy, *this);
    }

    [[gnu::noinline]] void Run() const
    {
        for (const CellSet& c : cells_)
            c.grid->SetCells(c.col, c.row, c.text);
        for (const TextSet& t : boxTexts_)
            t.box->setText(t.text);
        for (const LabelSet& l : labels_) {
            l.label->setText(l.text);
            l.label->adjustSize();
        }
        boxes_[0]->setEnabled(masteryEnabled_);
        for (const IndexSet& i : indices_)
            i.combo->setCurrentIndex(i.index);
        npc_->setChecked(npcChecked_);
        TCheckListBox* spells = lists_[static_cast<std::size_t>(savedata::CheckList::clstJutu)];
        spells->Clear();
        for (const QString& name : spellNames_)
            spells->AddItem(name);
        if (!spellNames_.isEmpty())
            spells->SetItemIndex(0);
        for (const CheckSet& c : checks_)
            c.list->SetChecked(c.item, c.checked);
    }

    // FieldView, recording.
    std::string CellText(int, int, int) const override { return {}; }
    void SetCellText(int grid, int col, int row, std::string_view text) override
    {
        cells_.push_back({grids_[static_cast<std::size_t>(grid - 1)], col, row, ToQString(text)});
    }
    std::string EditText(int) const override { return {}; }
    void SetEditText(int box, std::string_view text) override
    {
        boxTexts_.push_back({boxes_[static_cast<std::size_t>(box - 1)], ToQString(text)});
    }
    bool Checked(savedata::CheckList, int) const override { return false; }
    void SetChecked(savedata::CheckList list, int item, bool checked) override
    {
        checks_.push_back({lists_[static_cast<std::size_t>(list)], item, checked});
    }
    int ItemCount(savedata::CheckList) const override { return 0; }
    int ItemIndex(savedata::Combo) const override { return 0; }
    void SetItemIndex(savedata::Combo combo, int index) override
    {
        indices_.push_back({combos_[static_cast<std::size_t>(combo)], index});
        if (combo == savedata::Combo::cmbChara)
            shownCharacter_ = index;
    }
    bool NpcChecked() const override { return false; }
    void SetNpcChecked(bool checked) override { npcChecked_ = checked; }
    void SetSoubiCaption(int number, std::string_view caption) override
    {
        labels_.push_back({window_.Named<QLabel>(QStringLiteral("lblSoubi%1").arg(number)), ToQString(caption)});
    }
    void SetMasteryBoxEnabled(bool enabled) override { masteryEnabled_ = enabled; }
    bool FillSpellList(bool) override
    {
        spellNames_.clear();
        for (std::string_view spell : savedata::SpellList(shownCharacter_))
            spellNames_.push_back(ToQString(spell));
        return true;
    }
    int CompanionNo() const override { return window_.form->CompanionNo(); }
    int SkillIndex() const override { return window_.form->SkillIndex(); }
    int ShownCharacter() const override { return shownCharacter_; }

private:
    struct CellSet {
        TStrColGrid* grid;
        int col, row;
        QString text;
    };
    struct TextSet {
        TplEdit* box;
        QString text;
    };
    struct LabelSet {
        QLabel* label;
        QString text;
    };
    struct IndexSet {
        QComboBox* combo;
        int index;
    };
    struct CheckSet {
        TCheckListBox* list;
        int item;
        bool checked;
    };

    Window& window_;
    std::array<TStrColGrid*, 3> grids_{};
    std::array<TplEdit*, 10> boxes_{};
    std::array<TCheckListBox*, 4> lists_{};
    std::array<QComboBox*, 2> combos_{};
    QCheckBox* npc_ = nullptr;

    std::vector<CellSet> cells_;
    std::vector<TextSet> boxTexts_;
    std::vector<LabelSet> labels_;
    std::vector<IndexSet> indices_;
    std::vector<CheckSet> checks_;
    QStringList spellNames_;
    bool npcChecked_ = false;
    bool masteryEnabled_ = false;
    int shownCharacter_ = 0;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// ---- load_window ----

void LoadWindowMeasured(benchmark::State& state)
{
    Window& w = TheWindow();
    for (auto _ : state)
        w.form->LoadSequence();
}

void LoadWindowPeer(benchmark::State& state)
{
    Window& w = TheWindow();
    const PlainLoad load(w, w.form->SaveData());
    for (auto _ : state)
        load.Run();
}

// ---- slot_switch: one iteration switches to slot 2 and back to slot 1 ----

void SlotSwitchMeasured(benchmark::State& state)
{
    Window& w = TheWindow();
    QAction* second = w.SlotEntry(2);
    QAction* first = w.SlotEntry(1);
    for (auto _ : state) {
        w.form->mnuSelSaveClick(second);
        w.form->mnuSelSaveClick(first);
    }
    state.SetItemsProcessed(2 * state.iterations());
}

void SlotSwitchPeer(benchmark::State& state)
{
    Window& w = TheWindow();
    savedata::SaveFile save = w.form->SaveData();
    NoOpFormView noOp(*w.form);
    std::array<std::unique_ptr<PlainLoad>, 2> loads;
    for (int slot = 0; slot < 2; ++slot) {
        save.SlotBase = slot * kSlotSize;
        loads[static_cast<std::size_t>(slot)] = std::make_unique<PlainLoad>(w, save);
    }
    for (auto _ : state) {
        for (int slot : {1, 0}) {
            savedata::StoreSequence(save, noOp);
            save.SlotBase = slot * kSlotSize;
            savedata::LoadSequence(save, noOp);
            loads[static_cast<std::size_t>(slot)]->Run();
        }
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// ---- grid_paint: the whole widget painted at the top and one page down ----

void GridPaintMeasured(benchmark::State& state)
{
    Window& w = TheWindow(kInventoryPage);
    TStrColGrid* grid = w.Named<TStrColGrid>(QStringLiteral("sGrid3"));
    QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
    const int top = grid->FixedRows();
    for (auto _ : state) {
        grid->SetTopRow(top);
        grid->render(&image);
        grid->SetTopRow(top + grid->VisibleRowCount());
        grid->render(&image);
    }
    grid->SetTopRow(top);
    state.counters["width"] = grid->width();
    state.counters["height"] = grid->height();
}

// A QTableWidget of the inventory grid's size, columns and content, shown.
std::unique_ptr<QTableWidget> TableLike(const TStrColGrid& grid)
{
    const int rows = grid.RowCount() - 1, cols = grid.ColCount() - 1;
    auto table = std::make_unique<QTableWidget>(rows, cols);
    QFont font(FormFont::GridFamily());
    font.setPixelSize(FormFont::kPixelHeight);
    table->setFont(font);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(grid.DefaultRowHeight());
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setFixedWidth(grid.ColWidths(0));
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->horizontalHeader()->setFixedHeight(grid.DefaultRowHeight());
    QStringList headers, rowLabels;
    for (int c = 1; c <= cols; ++c) {
        headers << grid.Cells(c, 0);
        table->setColumnWidth(c - 1, grid.ColWidths(c));
    }
    table->setHorizontalHeaderLabels(headers);
    for (int r = 1; r <= rows; ++r) {
        rowLabels << grid.Cells(0, r);
        for (int c = 1; c <= cols; ++c) {
            auto* item = new QTableWidgetItem(grid.Cells(c, r));
            if (c < cols)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r - 1, c - 1, item);
        }
    }
    table->setVerticalHeaderLabels(rowLabels);
    table->resize(grid.size());
    table->show();
    QApplication::processEvents();
    return table;
}

void GridPaintPeer(benchmark::State& state)
{
    Window& w = TheWindow();
    TStrColGrid* grid = w.Named<TStrColGrid>(QStringLiteral("sGrid3"));
    const std::unique_ptr<QTableWidget> table = TableLike(*grid);
    QImage image(table->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = table->verticalScrollBar();
    const int page = grid->VisibleRowCount();
    for (auto _ : state) {
        bar->setValue(0);
        table->render(&image);
        bar->setValue(page);
        table->render(&image);
    }
}

// ---- cell_edit: a digit typed into a count of the inventory grid, whose editor opens with it, from
// the key press to the painted window. Enter closes the editor between iterations, untimed. ----

void KeyToPainted(QWidget* target, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// view has the focus on the cell; editorOf finds the editor that the digit opened.
template <typename EditorOf>
void TypeIntoCell(benchmark::State& state, QWidget* view, EditorOf editorOf)
{
    for (auto _ : state) {
        KeyToPainted(view, Qt::Key_5, QStringLiteral("5"));
        state.PauseTiming();
        QWidget* editor = editorOf();
        if (editor == nullptr || !editor->isVisible()) {
            state.SkipWithError("no editor opened");
            break;
        }
        KeyToPainted(editor, Qt::Key_Return, QStringLiteral("\r"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void CellEditMeasured(benchmark::State& state)
{
    Window& w = TheWindow(kInventoryPage);
    TStrColGrid* grid = w.Named<TStrColGrid>(QStringLiteral("sGrid3"));
    QApplication::setActiveWindow(w.form.get());
    grid->setFocus();
    grid->FocusCell(savedata::kCountColumn, grid->FixedRows());
    QApplication::processEvents();
    TypeIntoCell(state, grid, [grid]() -> QWidget* { return grid->EditorMode() ? grid->InplaceEditor() : nullptr; });
}

void CellEditPeer(benchmark::State& state)
{
    Window& w = TheWindow();
    const std::unique_ptr<QTableWidget> table = TableLike(*w.Named<TStrColGrid>(QStringLiteral("sGrid3")));
    QApplication::setActiveWindow(table.get());
    table->setFocus();
    table->setCurrentCell(0, savedata::kCountColumn - 1);
    QApplication::processEvents();
    TypeIntoCell(state, table.get(), [&table]() -> QWidget* {
        auto* editor = qobject_cast<QLineEdit*>(table->focusWidget());
        return editor != nullptr && table->isAncestorOf(editor) ? editor : nullptr;
    });
}

// ---- save: the disk's flush time drifts by milliseconds from one moment to the next, so the two
// sides run in pairs, one right after the other, and the figure is the median of the pair ratios.

void SavePairs(benchmark::State& state)
{
    Window& w = TheWindow();
    const int fd = ::open(QFile::encodeName(w.path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("cannot open the file");
        return;
    }
    // The bare side writes the bytes the command writes, so that the command finds its own last
    // save in the file and never asks whether to overwrite another program's.
    w.prompter.QueueAnswer(MessageAnswer::Yes);
    w.form->mnuSaveClick(nullptr);
    std::array<std::uint8_t, kSlotSize> slot{};
    if (::pread(fd, slot.data(), slot.size(), kFirstSlot) != kSlotSize)
        state.SkipWithError("cannot read the file");
    using Clock = std::chrono::steady_clock;
    std::vector<double> measured, peer, ratios;
    auto saveCommand = [&w] {
        w.prompter.QueueAnswer(MessageAnswer::Yes);
        w.form->mnuSaveClick(nullptr);
    };
    auto bareWrite = [&] {
        if (::pwrite(fd, slot.data(), slot.size(), kFirstSlot) != kSlotSize || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
    };
    auto timed = [](auto&& step) {
        const auto start = Clock::now();
        step();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    bool commandFirst = true;
    for (auto _ : state) {
        // The order within a pair alternates, so that neither side always follows the other's flush.
        double command = 0, bare = 0;
        if (commandFirst) {
            command = timed(saveCommand);
            bare = timed(bareWrite);
        } else {
            bare = timed(bareWrite);
            command = timed(saveCommand);
        }
        commandFirst = !commandFirst;
        measured.push_back(command);
        peer.push_back(bare);
        ratios.push_back(command / bare);
        state.SetIterationTime((command + bare) / 1e6);
    }
    ::close(fd);
    if (!w.prompter.answers.empty() || w.prompter.unscriptedQuestions != 0)
        state.SkipWithError("the save did not ask exactly once");
    state.counters["measured_us"] = Median(measured);
    state.counters["peer_us"] = Median(peer);
    state.counters["ratio"] = Median(ratios);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    struct Entry {
        const char* name;
        void (*run)(benchmark::State&);
    };
    static const Entry kEntries[] = {
        {"load_window/measured", LoadWindowMeasured}, {"load_window/peer", LoadWindowPeer},
        {"slot_switch/measured", SlotSwitchMeasured}, {"slot_switch/peer", SlotSwitchPeer},
        {"grid_paint/measured", GridPaintMeasured},   {"grid_paint/peer", GridPaintPeer},
        {"cell_edit/measured", CellEditMeasured},     {"cell_edit/peer", CellEditPeer},
    };
    for (const Entry& entry : kEntries)
        benchmark::RegisterBenchmark(entry.name, entry.run)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("save/pairs", SavePairs)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(100);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWindow.reset();
    return 0;
}
