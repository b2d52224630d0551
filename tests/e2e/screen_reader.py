#!/usr/bin/python3
# The editor read and edited through the accessibility bus, as a screen reader meets it: the built
# program in a real X window, its tree read over AT-SPI with pyatspi. Run by on-accessibility-bus.sh
# --window-manager, which gives it a display, a D-Bus session of its own with the accessibility bus,
# and a window manager.
#
#   screen_reader.py EDITOR CLI            the scenario: read a save's values, set the money, save
#   screen_reader.py EDITOR CLI --tree     print the accessible tree of the lead page and stop
#
# Debian's pyatspi is for Debian's own python3: run it as /usr/bin/python3.
import json
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

from desktop_steps import (FAILURES, IMAGE_OFFSET, check, editor_frame, key, run, wait_for, window_id,
                           write_patterned_save)

EDITOR, CLI = sys.argv[1], sys.argv[2]
TREE_ONLY = "--tree" in sys.argv[3:]

# In a slot of the patterned save: the slot's number and the byte that completes its sum.
SEAL_INDEX, SEAL_CHECKSUM = 5, 2394


# ---- the accessible tree ----

def descendants(node, into_tables=False):
    yield node
    if node.getRole() == pyatspi.ROLE_TABLE and not into_tables:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from descendants(child, into_tables)


def find(root, role, name=None):
    for node in descendants(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def cell_text(cell):
    return cell.name or text_of(cell)


def describe(node):
    line = node.getRoleName()
    if node.name:
        line += " '" + node.name + "'"
    if node.description:
        line += " (" + node.description + ")"
    if node.getRole() == pyatspi.ROLE_TABLE:
        try:
            table = node.queryTable()
            line += " %d x %d" % (table.nRows, table.nColumns)
        except NotImplementedError:
            pass
    for relation in node.getRelationSet():
        kind = relation.getRelationType()
        if kind in (pyatspi.RELATION_LABELLED_BY, pyatspi.RELATION_LABEL_FOR):
            targets = [relation.getTarget(i) for i in range(relation.getNTargets())]
            word = "labelled-by" if kind == pyatspi.RELATION_LABELLED_BY else "label-for"
            line += " " + word + " " + ", ".join("'" + (t.name or t.getRoleName()) + "'" for t in targets)
    return line


def print_tree(node, depth=0, shown=lambda node: True):
    if not shown(node):
        return
    print("  " * depth + describe(node))
    if node.getRole() == pyatspi.ROLE_TABLE:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            print_tree(child, depth + 1, shown)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


# ---- the scenario ----

def tables(frame):
    found = {}
    for node in descendants(frame):
        if node.getRole() != pyatspi.ROLE_TABLE:
            continue
        try:
            table = node.queryTable()
        except NotImplementedError:
            continue
        found[table.getRowDescription(0) + "/" + str(table.nRows)] = table
    return found


# The lead grid's rows, top to bottom, and where the companion program's dump keeps each value.
LEAD_ROWS = [
    ("LV", ["level"]), ("現在HP", ["current_hp"]), ("最大HP", ["max_hp"]), ("現在TP", ["current_tp"]),
    ("最大TP", ["max_tp"]), ("EXP", ["experience"]), ("STR", ["strength"]), ("CON", ["constitution"]),
    ("AGL", ["agility"]), ("LUC", ["luck"]), ("命中（基）", ["base_hit"]), ("回避（基）", ["base_evasion"]),
] + [(None, ["equipment", slot, "code"]) for slot in range(7)] + [
    ("Sレンジ斬", ["ranges", "short_slash"]), ("Sレンジ突", ["ranges", "short_thrust"]),
    ("Lレンジ斬", ["ranges", "long_slash"]), ("Lレンジ突", ["ranges", "long_thrust"]), ("★の数", ["stars"]),
]
INVENTORY_COLUMNS = ["code", "count", "name"]
INVENTORY_FIRST_PAGE = 8  # the rows the grid shows before it is scrolled


def value_at(document, path):
    for step in path:
        document = document[step]
    return str(document)


def read_grids(frame, dump):
    found = tables(frame)
    lead = next((t for k, t in found.items() if k.endswith("/%d" % len(LEAD_ROWS))), None)
    inventory = next((t for k, t in found.items() if k.endswith("/320")), None)
    check(lead is not None, "no table of %d rows (the lead grid) among %s" % (len(LEAD_ROWS), sorted(found)))
    check(inventory is not None, "no table of 320 rows (the inventory) among %s" % sorted(found))
    if lead is not None:
        check(lead.nColumns == 1, "the lead grid has %d columns" % lead.nColumns)
        for row, (label, path) in enumerate(LEAD_ROWS):
            if label is not None:
                check(lead.getRowDescription(row) == label,
                      "lead row %d is headed %r" % (row, lead.getRowDescription(row)))
            shown = cell_text(lead.getAccessibleAt(row, 0))
            check(shown == value_at(dump["lead"], path), "lead row %d reads %r, the file holds %s"
                  % (row, shown, value_at(dump["lead"], path)))
    if inventory is not None:
        check(inventory.nColumns == len(INVENTORY_COLUMNS), "the inventory has %d columns" % inventory.nColumns)
        for row in range(INVENTORY_FIRST_PAGE):
            check(inventory.getRowDescription(row) == "持物%03d" % (row + 1),
                  "inventory row %d is headed %r" % (row, inventory.getRowDescription(row)))
            for column, field in enumerate(INVENTORY_COLUMNS):
                shown = cell_text(inventory.getAccessibleAt(row, column))
                expected = str(dump["inventory"][row][field])
                check(shown == expected, "inventory row %d %s reads %r, the file holds %s"
                      % (row, field, shown, expected))


def main():
    work = tempfile.mkdtemp(prefix="screen-reader-")
    save = os.path.join(work, "save.srm")
    write_patterned_save(save)
    # Once through the companion program as the window saves it, so the slot holds what a save from
    # the window writes back unchanged (the spell flags as 0 and 1): the window's own save then
    # changes nothing but what is edited.
    subprocess.run([CLI, "load", save, "--slot", "1", "-"], input=run(CLI, "dump", save, "--slot", "1"),
                   check=True, capture_output=True, text=True)
    with open(save, "rb") as made:
        original = made.read()
    editor = subprocess.Popen([EDITOR])
    try:
        frame = wait_for(editor_frame, "the editor's window on the accessibility bus")
        window = wait_for(lambda: window_id("ソルメリカ"), "the editor's window")
        run("xdotool", "windowactivate", "--sync", window)
        if TREE_ONLY:
            wait_for(lambda: find(frame, pyatspi.ROLE_PAGE_TAB_LIST), "the pages")
            print_tree(frame, shown=lambda node: node.getRole() != pyatspi.ROLE_MENU_BAR and showing(node))
            return 0

        # Open the save through the file dialog, its name typed (plain ASCII: nothing for xdotool to lose).
        key("ctrl+o")
        dialog = wait_for(lambda: window_id("開く"), "the open dialog")
        run("xdotool", "windowactivate", "--sync", dialog)
        run("xdotool", "type", "--delay", "40", save)
        key("Return")
        wait_for(lambda: window_id("開く") is None, "the open dialog to close")
        run("xdotool", "windowactivate", "--sync", window)

        # The load runs before the window answers the bus again, so what the tree reads now is the file's.
        dump = json.loads(run(CLI, "dump", save, "--slot", "1"))
        read_grids(frame, dump)

        # The money box, found by its name and set through EditableText, as a screen reader's user
        # types into it.
        money = find(frame, pyatspi.ROLE_TEXT, "ガルド")
        check(money is not None, "no text box named ガルド")
        if money is None:
            return 1
        labels = [r for r in money.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        check(labels and labels[0].getTarget(0).name == "ガルド :", "ガルド is not labelled by its caption")
        value = 1234567
        money.queryEditableText().setTextContents(str(value))
        wait_for(lambda: text_of(money) == str(value), "the money box to show the new value", 10)

        key("ctrl+s")
        question = wait_for(lambda: window_id("保存確認"), "the save question")
        run("xdotool", "windowactivate", "--sync", question)
        key("Return")  # はい(Y) is the default button
        wait_for(lambda: window_id("保存確認") is None, "the save question to close")

        fields = json.loads(run(CLI, "fields", "--json"))
        money_field = next(f for f in iter_fields(fields) if f.get("name") == "Money")
        at = IMAGE_OFFSET + money_field["offset"]
        with open(save, "rb") as saved:
            written = saved.read()
        check(len(written) == len(original), "the file changed its size")
        check(int.from_bytes(written[at:at + 3], "little") == value,
              "the money bytes hold %d" % int.from_bytes(written[at:at + 3], "little"))
        after = json.loads(run(CLI, "dump", save, "--slot", "1"))
        check(after["world"]["money"] == value, "the file's money reads %s" % after["world"]["money"])
        # Nothing else changed but the slot's seal: its index byte and its checksum byte.
        seal = {IMAGE_OFFSET + SEAL_INDEX, IMAGE_OFFSET + SEAL_CHECKSUM}
        changed = {i for i in range(len(original)) if written[i] != original[i]}
        unexpected = sorted(changed - seal - {at, at + 1, at + 2})
        check(not unexpected, "bytes changed besides the money and the seal: %s" % unexpected[:10])
    finally:
        editor.terminate()
        editor.wait(10)
    return 1 if FAILURES else 0


def iter_fields(document):
    if isinstance(document, dict):
        yield document
        for value in document.values():
            yield from iter_fields(value)
    elif isinstance(document, list):
        for value in document:
            yield from iter_fields(value)


if __name__ == "__main__":
    sys.exit(main())
