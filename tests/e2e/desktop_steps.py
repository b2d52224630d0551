"""What both screen-reader scenarios do on the desktop: run a program, press keys, find a window by its
title or its accessible frame, wait, note a failed check, and write the patterned save they open."""

import subprocess
import time

import pyatspi

FAILURES = []

SLOT_SIZE, IMAGE_OFFSET, FILE_SIZE = 2560, 256, 8192
SIGNATURE = bytes([0x54, 0x61, 0x6C, 0x65, 0xB0])


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def run(*command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def key(*keys):
    run("xdotool", "key", "--delay", "60", *keys)
    time.sleep(0.3)


def window_id(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True, text=True)
    ids = found.stdout.split()
    return ids[0] if ids else None


def editor_frame():
    """The editor's main window in the accessible tree, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for i in range(app.childCount):
            frame = app.getChildAtIndex(i)
            if frame is not None and frame.getRole() == pyatspi.ROLE_FRAME and "ソルメリカ" in (frame.name or ""):
                return frame
    return None


def wait_for(condition, what, limit=30):
    end = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.2)


def write_patterned_save(path):
    """Slots 1 and 3 hold a save, slot 2 none; every byte carries a pattern, so values differ."""
    data = bytearray((i * 7 + 3) & 0xFF for i in range(FILE_SIZE))
    for slot in (0, 2):
        base = IMAGE_OFFSET + slot * SLOT_SIZE
        data[base:base + len(SIGNATURE)] = SIGNATURE
    data[IMAGE_OFFSET + SLOT_SIZE] = 0
    with open(path, "wb") as out:
        out.write(data)
