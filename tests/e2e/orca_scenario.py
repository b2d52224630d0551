#!/usr/bin/python3
# The editor as a blind player hears it: GNOME's screen reader Orca, started by this scenario, reads
# the built program in a real X window, and the scenario asserts on what Orca speaks while xdotool
# presses the player's keys: every message Orca gives speech-dispatcher, whose only output module
# appends it to a file (the same as the "SPEECH OUTPUT:" lines of Orca's debug log, which are kept
# for a failure's report). Run by with-orca.sh, which gives it a display, openbox, a D-Bus session
# with the accessibility bus, a private HOME and that speech-dispatcher.
#
#   orca_scenario.py EDITOR CLI [STARTS]
#
# Orca's own words (role names, "checked", "table with N rows") are its translators' and may change
# between its versions: the checks match the window's words (names, values, captions) exactly and
# Orca's only loosely, each as a pattern below.
#
# Orca is run in a PID namespace of its own where unshare can make one: Orca refuses to start while
# another process of the same user is named orca, and `orca --replace` ends every such process, so
# without one a scenario on the same machine as another user of Orca would fail or end it.
#
# Debian's pyatspi is for Debian's own python3: run it as /usr/bin/python3.
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unicodedata

import pyatspi

from desktop_steps import FAILURES, check, editor_frame, run, wait_for, window_id, write_patterned_save

EDITOR, CLI = sys.argv[1], sys.argv[2]
STARTS = int(sys.argv[3]) if len(sys.argv) > 3 else 11
WORK = os.environ["ORCA_WORK"]

# Orca's words, loosely: its role names come from AT-SPI's translations, its states from its own.
CHECKED = re.compile(r"(?<!not )\bchecked\b|チェックあり|チェック済")
NOT_CHECKED = re.compile(r"not checked|チェックなし")
KEY_ECHO = re.compile(r"[a-z0-9]+( [a-z]+)? ")
SPEAK_CELL = re.compile(r"Speak cell|セル")
SPEAK_ROW = re.compile(r"Speak row|行を")
TABLE = re.compile(r"table with|テーブル|表")
# The window's words that only its second and third pages show: none is heard before a key.
HIDDEN_PAGE_WORDS = ["仲間キャラ設定", "イベント設定", "貴重品アイテム", "世界状況", "キャラクター・特技設定"]


# ---- Orca ----

class Orca:
    """Orca with a debug log of its own; heard() is what it has spoken since the last look."""

    def __init__(self, name):
        self.log = os.path.join(WORK, name + ".log")
        command = ["orca", "--debug-file=" + self.log]
        if subprocess.run(["unshare", "--pid", "--fork", "--mount-proc", "true"], capture_output=True).returncode == 0:
            command = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child=SIGTERM"] + command
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.seen = len(self.spoken())
        wait_for(lambda: any("Screen reader on" in s or "スクリーンリーダー" in s for s in self.spoken()[self.seen:]),
                 "Orca to start speaking", 60)
        self.settle()
        self.heard()

    @staticmethod
    def spoken():
        """Every message speech-dispatcher was given, one a line, as soon as it was: Orca's debug
        log holds the same as "SPEECH OUTPUT:" lines, but writes them out only in blocks."""
        with open(os.environ["SPOKEN_FILE"], encoding="utf-8", errors="replace") as spoken:
            return spoken.read().splitlines(keepends=False)

    def logged(self):
        """What the debug log says Orca spoke, for a failure's report."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'", log.read())]
        except FileNotFoundError:
            return []

    def settle(self, quiet=1.5, limit=15):
        """Waits until Orca has said nothing new for `quiet` seconds."""
        end = time.monotonic() + limit
        count, since = len(self.spoken()), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.25)
            now = len(self.spoken())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return

    def heard(self):
        said = self.spoken()
        new, self.seen = said[self.seen:], len(said)
        # Orca's echo of the keys pressed ("tab ", "left control ", "5 ") is not the window's.
        return [s.strip() for s in new if not KEY_ECHO.fullmatch(s)]

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def keys(orca, *names, expect=None, quiet=1.8):
    """Presses keys and returns what Orca says about them. Orca answers a key a second or more after
    it (it hears each key from the window before the window acts on it): it has answered once it
    says what `expect` matches, or once it has been quiet for `quiet` seconds."""
    started = time.monotonic()
    run("xdotool", "key", "--delay", "120", *names)
    said = []
    if expect is not None:
        end = time.monotonic() + 12
        while time.monotonic() < end and not re.search(expect, joined(said)):
            time.sleep(0.2)
            said += orca.heard()
        orca.settle(1.0)
    else:
        orca.settle(quiet)
    said += orca.heard()
    print("  %-24s %4.1fs -> %s" % (" ".join(names), time.monotonic() - started, said), flush=True)
    return said


def joined(said):
    return " | ".join(said)


def spoken_form(text):
    """A text as it reaches speech: Orca hands on full-width and half-width forms as their common
    ones ("（空白）" as "(空白)", "ｴﾝｶｳﾝﾄ" as "エンカウント")."""
    return unicodedata.normalize("NFKC", text)


# ---- the save: the patterned one, its first slot as the window writes it back ----


def make_save(path):
    write_patterned_save(path)
    # Once through the companion program, so the slot holds what the window writes back.
    subprocess.run([CLI, "load", path, "--slot", "1", "-"], input=run(CLI, "dump", path, "--slot", "1"),
                   check=True, capture_output=True, text=True)


# ---- the accessible tree, for the values Orca should say ----

def find(node, role, name):
    if node.getRole() == role and node.name == name:
        return node
    if node.getRole() == pyatspi.ROLE_TABLE:
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


# ---- the scenario ----

def start_up(orca):
    """The editor started again and again while every processor is busy: before any key, Orca hears
    the window and its first page only."""
    print("start-up, %d starts with the processors busy" % STARTS, flush=True)
    leaks = 0
    for start in range(STARTS):
        busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count() or 2)]
        try:
            editor = subprocess.Popen([EDITOR], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: window_id("ソルメリカ"), "the editor's window")
            # Orca is slow to answer while the processors are busy: it has heard the start once it
            # has said the window's title and then nothing for a while.
            said = []
            end = time.monotonic() + 30
            while time.monotonic() < end and "ソルメリカ" not in joined(said):
                time.sleep(0.2)
                said += orca.heard()
            orca.settle(quiet=3.0)
        finally:
            for loop in busy:
                loop.kill()
                loop.wait()
        said += orca.heard()
        editor.terminate()
        editor.wait(10)
        orca.settle(quiet=0.8)
        orca.heard()
        leaked = [w for w in HIDDEN_PAGE_WORDS if w in joined(said)]
        print("  start %2d -> %s" % (start + 1, said), flush=True)
        check(any("ソルメリカ" in s for s in said), "start %d: Orca did not hear the window: %s" % (start + 1, said))
        if leaked:
            leaks += 1
    check(leaks == 0, "a page not shown was heard at %d of %d starts" % (leaks, STARTS))


def open_save(save):
    """The save opened through the file dialog before Orca starts: Orca can lose track of the
    active window after that dialog closes, for stock Qt too."""
    editor = subprocess.Popen([EDITOR], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_for(lambda: window_id("ソルメリカ"), "the editor's window")
    run("xdotool", "windowactivate", "--sync", window)
    time.sleep(0.5)
    run("xdotool", "key", "ctrl+o")
    dialog = wait_for(lambda: window_id("開く"), "the open dialog")
    run("xdotool", "windowactivate", "--sync", dialog)
    time.sleep(0.3)
    run("xdotool", "type", "--delay", "30", save)
    run("xdotool", "key", "Return")
    wait_for(lambda: window_id("開く") is None, "the open dialog to close")
    run("xdotool", "windowactivate", "--sync", window)
    return editor, window


def tab_until(orca, pattern, limit, key="Tab"):
    """Presses Tab until Orca says something that matches; returns what it said then."""
    for _ in range(limit):
        said = keys(orca, key)
        if re.search(pattern, joined(said)):
            return said
    check(False, "Tab never reached %r" % pattern)
    return []


def combo_box(orca, title, said):
    value = spoken_form(text_of(title))
    check(value in joined(said), "the title combo box did not say its value %r: %s" % (value, said))
    # The next title, or the one before where the title is the last.
    said = keys(orca, "Down")
    if spoken_form(text_of(title)) == value:
        said = keys(orca, "Up")
    check(spoken_form(text_of(title)) != value, "neither Down nor Up changed the title")
    value = spoken_form(text_of(title))
    check(value in joined(said), "the new title %r was not heard: %s" % (value, said))


def editing(orca, save, window):
    dump = json.loads(run(CLI, "dump", save, "--slot", "1"))
    lead = dump["lead"]
    frame = wait_for(editor_frame, "the editor's window on the accessibility bus")

    print("the lead grid", flush=True)
    run("xdotool", "windowactivate", "--sync", window)
    said = tab_until(orca, TABLE.pattern, 3)
    check(any("クレス設定" in s for s in said), "the lead grid is not heard by its page: %s" % said)
    # Down from the level: Orca's default reads the row's cells, the value.
    said = keys(orca, "Down")
    check(str(lead["current_hp"]) in joined(said), "Down to 現在HP did not say %s: %s" % (lead["current_hp"], said))
    said = keys(orca, "Down")
    check(str(lead["max_hp"]) in joined(said), "Down to 最大HP did not say %s: %s" % (lead["max_hp"], said))
    # Orca+F11 (Insert is Orca's key) reads the cell alone, with its headers: the row's name too.
    said = keys(orca, "Insert+F11", expect=SPEAK_CELL.pattern)
    check(SPEAK_CELL.search(joined(said)), "Orca+F11 did not turn to reading cells: %s" % said)
    said = keys(orca, "Up")
    check("現在HP" in joined(said) and str(lead["current_hp"]) in joined(said),
          "a cell read alone does not say its row header 現在HP and %s: %s" % (lead["current_hp"], said))
    said = keys(orca, "Insert+F11", expect=SPEAK_ROW.pattern)
    check(SPEAK_ROW.search(joined(said)), "Orca+F11 did not turn back to reading rows: %s" % said)
    keys(orca, "Down")

    print("an edit and its confirmation", flush=True)
    said = keys(orca, "9")
    check("最大HP" in joined(said), "the editor does not say which cell it edits: %s" % said)
    keys(orca, "5", "0", "2", quiet=0.8)
    said = keys(orca, "Return")
    check("9502" in joined(said), "Return did not confirm the new value 9502: %s" % said)
    check(not TABLE.search(joined(said)), "Return read the table again: %s" % said)
    said = keys(orca, "Up")
    said = keys(orca, "1", "2")
    said = keys(orca, "Return")
    check("12" in joined(said), "a second edit was not confirmed: %s" % said)

    print("a skill toggled both ways", flush=True)
    said = keys(orca, "Tab")
    check(any("特技・奥義" in s for s in said), "Tab did not reach the skills: %s" % said)
    said = keys(orca, "Down")
    check(NOT_CHECKED.search(joined(said)) or CHECKED.search(joined(said)),
          "a skill does not say whether it is checked: %s" % said)
    first = keys(orca, "space")
    second = keys(orca, "space")
    heard_first = "not" if NOT_CHECKED.search(joined(first)) else "checked" if CHECKED.search(joined(first)) else None
    heard_second = "not" if NOT_CHECKED.search(joined(second)) else "checked" if CHECKED.search(joined(second)) else None
    check(heard_first is not None and heard_second is not None and heard_first != heard_second,
          "Space did not say checked and not checked in turn: %s, %s" % (first, second))

    print("the title combo box", flush=True)
    said = tab_until(orca, "肩書き名称", 6)
    title = find(frame, pyatspi.ROLE_COMBO_BOX, "肩書き名称")
    if check(title is not None, "no combo box is named 肩書き名称"):
        combo_box(orca, title, said)

    print("the minutes and item-count boxes, the inventory", flush=True)
    keys(orca, "ctrl+Tab")
    keys(orca, "ctrl+Tab")
    said = tab_until(orca, "時間 分", 12)
    check(not any(re.match(r"[：:]\s", s) for s in said), "the minutes box is heard by its colon: %s" % said)
    said = tab_until(orca, "全アイテム個数", 8)
    check(not any(s.startswith("個に") for s in said), "the item-count box is heard as 個に: %s" % said)
    said = tab_until(orca, TABLE.pattern, 4)
    check(any("320" in s for s in said), "the inventory does not say its rows: %s" % said)
    keys(orca, "Right")
    said = keys(orca, "Down")
    check("持物" in joined(said) or re.search(r"\d", joined(said)), "moving in the inventory says nothing: %s" % said)
    keys(orca, "7", quiet=0.8)
    said = keys(orca, "Return")
    check("7" in joined(said) and not TABLE.search(joined(said)), "the inventory edit was not confirmed: %s" % said)
    keys(orca, "Down")
    keys(orca, "8", quiet=0.8)
    said = keys(orca, "Return")
    check("8" in joined(said) and not TABLE.search(joined(said)),
          "the second inventory edit was not confirmed: %s" % said)

    print("the save question", flush=True)
    said = keys(orca, "ctrl+s", quiet=2.0)
    check(any("保存確認" in s for s in said), "the save question is not heard: %s" % said)
    check(any("はい" in s for s in said), "the save question's default button is not heard: %s" % said)
    question = window_id("保存確認")
    if question:
        keys(orca, "Return")
        wait_for(lambda: window_id("保存確認") is None, "the save question to close")
        saved = json.loads(run(CLI, "dump", save, "--slot", "1"))
        check(saved["lead"]["max_hp"] == 9502, "the saved 最大HP is %s" % saved["lead"]["max_hp"])


def main():
    folder = tempfile.mkdtemp(prefix="orca-", dir=WORK)
    save = os.path.join(folder, "save.srm")
    make_save(save)

    orca = Orca("start-up")
    try:
        start_up(orca)
    finally:
        orca.stop()

    editor, window = open_save(save)
    try:
        orca = Orca("editing")
        try:
            editing(orca, save, window)
        finally:
            orca.stop()
            if FAILURES:
                print("Orca's debug log, the last of what it spoke:", orca.logged()[-40:], flush=True)
    finally:
        editor.terminate()
        editor.wait(10)
    print("%d checks failed" % len(FAILURES) if FAILURES else "every check passed", flush=True)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
