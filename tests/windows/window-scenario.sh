#!/usr/bin/env bash
# The Windows editor in a real window under Wine, on a virtual X display of its own with a window
# manager, in a Wine prefix of its own:
#   window-scenario.sh BUILD SCREENSHOTS [LINUX_EDITOR]
# It opens a save by typing its path into Windows' own open dialog, and one with a Japanese name by
# choosing it there (xdotool cannot type Japanese into a Wine window); changes the lead's level in the
# grid and the money, saves with はい, and compares the file's bytes with what the Linux build's editor
# writes for the same edits in the same way (when LINUX_EDITOR is there; otherwise the two values and
# the seal are read back with the Windows companion). A
# second start ends with no window and brings the minimised first one back. A save into a file that
# another program holds without sharing ends in the error report and leaves the file as it was.
# Screenshots of the three pages go into SCREENSHOTS.
set -euo pipefail

build=$(cd "$1" && pwd)
shots=$2
linux_editor=${3:+$(realpath -m "$3")}
editor=$build/bin/solmerica-editor.exe
holder=$build/bin/hold-file.exe
mkdir -p "$shots"

work=$(mktemp -d "${TMPDIR:-/tmp}/solmerica-wine-window.XXXXXX")
xvfb=
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

say() { echo "window-scenario: $*"; }
fail() {
  say "FAILED: $*"
  import -window root "$shots/windows-failure.png" 2>/dev/null || true
  say "the screen at the failure is $shots/windows-failure.png"
  exit 1
}

# A free display (never a fixed number: other tests run windows at the same time) and a window manager,
# so that a window can be minimised and brought forward as on a desktop.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(tr -d '\n' <"$work/display")
export XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >/dev/null 2>&1 &

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
wineboot -i >/dev/null 2>&1 </dev/null || fail "wineboot could not make the prefix"
wineserver -p || true
wineboot >/dev/null 2>&1 </dev/null || true

# A file with saves in slots 1 and 3, every other byte a pattern so that a stray write shows.
saves=$work/saves
mkdir -p "$saves/ja"
python3 - "$saves" <<'EOF'
import sys
size = 8192 + 64
data = bytearray((i * 7 + 3) & 0xFF for i in range(size))
for slot in (0, 2):
    base = 256 + slot * 2560
    data[base:base + 5] = bytes([0x54, 0x61, 0x6C, 0x65, 0xB0])
    data[base + 85] = 10
data[256 + 2560] = 0
for name in ("save.srm", "held.srm", "ja/セーブ データ.srm"):
    open(sys.argv[1] + "/" + name, "wb").write(data)
EOF
cp "$saves/save.srm" "$work/original.srm"
windows_path() { echo "Z:${1//\//\\}"; }

wait_until() {  # seconds command...
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    if "$@"; then return 0; fi
    sleep 0.2
  done
  return 1
}
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
has_window_named() { [ -n "$(window_named "$1")" ]; }
no_window_named() { [ -z "$(window_named "$1")" ]; }
# The geometry of a window's client area: x y width height.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
key() { xdotool key --delay 60 "$@"; sleep 0.3; }
click_at() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.3; }

# The open dialog: the widest visible window of the editor's that is not the main window.
dialog() {
  local best= widest=0 id w
  for id in $(xdotool search --onlyvisible --class solmerica-editor.exe 2>/dev/null); do
    [ "$id" = "$main" ] && continue
    w=$(geometry "$id" | cut -d' ' -f3)
    if [ "$w" -gt 500 ] && [ "$w" -gt "$widest" ]; then best=$id; widest=$w; fi
  done
  echo "$best"
}
has_dialog() { [ -n "$(dialog)" ]; }
no_dialog() { [ -z "$(dialog)" ]; }

# Clicks a point of the current page, given from its top-left corner below the menu bar and the tabs.
click_on_page() {
  local x y w h
  read -r x y w h < <(geometry "$main")
  local page_top=$((h - 331 + 5 + 23))
  click_at $((x + $1)) $((y + page_top + $2))
}

focus_main() {
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  sleep 0.3
}

open_by_typing() {  # the save's path
  focus_main
  key ctrl+o
  wait_until 20 has_dialog || fail "the open dialog did not appear"
  sleep 0.5
  xdotool type --delay 40 "$(windows_path "$1")"
  key Return
  wait_until 10 no_dialog || fail "the open dialog did not take the typed path"
}

# Types the folder, which the dialog then shows, and chooses the one file there.
open_by_choosing() {  # folder
  focus_main
  key ctrl+o
  wait_until 20 has_dialog || fail "the open dialog did not appear"
  sleep 0.5
  xdotool type --delay 40 "$(windows_path "$1")\\"
  key Return
  sleep 1
  local x y w h
  read -r x y w h < <(geometry "$(dialog)")
  click_at $((x + 207)) $((y + 48))    # the first file of the list
  click_at $((x + w - 114)) $((y + h - 17))  # 開く (Open)
  wait_until 10 no_dialog || fail "the open dialog did not take the chosen file"
}

save_answering_yes() {
  focus_main
  key ctrl+s
  wait_until 10 has_window_named "保存確認" || fail "the save question did not appear"
  import -window root "$shots/windows-save-question.png" 2>/dev/null || true
  key Return  # はい(Y) is the default button
  wait_until 10 no_window_named "保存確認" || fail "the save question stayed"
  sleep 0.5
}

# The level in the lead's grid (row 1 of sGrid1, at 10,12 on the first page) and the money
# (txtValue7, at 64,158 on the third page).
edit_level_and_money() {
  focus_main
  click_on_page $((10 + 60 + 25)) $((12 + 16 + 8))
  key 9 9 Return
  key ctrl+Tab ctrl+Tab
  click_on_page $((64 + 36)) $((158 + 10))
  key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  key 1 2 3 4 5 6 Tab
  key ctrl+Tab  # back to the first page
}

start_editor() {  # [program run as it is, not through Wine]
  if [ $# -gt 0 ]; then
    (cd "$work" && exec env QT_QPA_PLATFORM=xcb "$1" >"$work/linux-editor.log" 2>&1) &
  else
    (cd "$work" && exec wine "$editor" >"$work/editor.log" 2>&1) &
  fi
  editor_pid=$!
  wait_until 60 has_window_named "SFC版 ソルメリカ セーブ変更ツール" || fail "the editor's window did not appear"
  main=$(window_named "SFC版 ソルメリカ セーブ変更ツール")
  sleep 1
}

say "display $DISPLAY, prefix $WINEPREFIX"

# 0. The Linux build's editor makes the same edits in a copy, through Qt's own open dialog.
if [ -n "$linux_editor" ] && [ -x "$linux_editor" ]; then
  cp "$work/original.srm" "$work/linux.srm"
  start_editor "$linux_editor"
  focus_main
  key ctrl+o
  wait_until 20 has_window_named "開く" || fail "the Linux editor's open dialog did not appear"
  sleep 0.5
  xdotool type --delay 40 "$work/linux.srm"
  key Return
  wait_until 10 no_window_named "開く" || fail "the Linux editor's open dialog did not take the path"
  edit_level_and_money
  save_answering_yes
  kill "$editor_pid" 2>/dev/null || true
  wait "$editor_pid" 2>/dev/null || true
  wait_until 10 no_window_named "SFC版 ソルメリカ セーブ変更ツール" || fail "the Linux editor did not end"
  cmp -s "$work/linux.srm" "$work/original.srm" && fail "the Linux editor's save wrote nothing"
fi

# From here on Wine sees only its own fonts, as a Windows without the Japanese ones has: the window's
# Japanese is drawn in the IPA Gothic faces it carries (Debian's Wine would otherwise find the host's).
mkdir -p "$work/fontconfig-cache"
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/wine/fonts</dir><cachedir>$work/fontconfig-cache</cachedir></fontconfig>
EOF
export FONTCONFIG_FILE=$work/fonts.conf

start_editor

# 1. A save opened by its typed path, edited, saved with はい; its bytes as the companion writes them.
open_by_typing "$saves/save.srm"
import -window root "$shots/windows-page1-lead.png"
key ctrl+Tab
import -window root "$shots/windows-page2-companion.png"
key ctrl+Tab
import -window root "$shots/windows-page3-events-items.png"
key ctrl+Tab
edit_level_and_money
save_answering_yes

if [ -f "$work/linux.srm" ]; then
  cmp "$saves/save.srm" "$work/linux.srm" || fail "the Windows editor's save differs from the Linux editor's"
  say "ok: opened by its typed path, level and money changed, saved with はい: the same bytes as the Linux editor writes"
else
  say "no Linux build at ${linux_editor:-(none)}: the values and the seal are read back with the Windows companion"
  wine "$build/bin/solmerica-save.exe" dump "$(windows_path "$saves/save.srm")" --slot 1 </dev/null >"$work/slot1.json" ||
    fail "the companion does not take the saved slot"
  python3 - "$work/slot1.json" <<'EOF'
import json, sys
document = json.load(open(sys.argv[1], encoding="utf-8"))
assert document["lead"]["level"] == 99 and document["world"]["money"] == 123456, document["world"]
EOF
  cmp -s "$saves/save.srm" "$work/original.srm" && fail "the save wrote nothing"
  say "ok: opened by its typed path, level and money changed, saved with はい"
fi

# 2. A save with a Japanese name, chosen in the dialog: its level shows (read back through a save).
open_by_choosing "$saves/ja"
focus_main
click_on_page $((10 + 60 + 25)) $((12 + 16 + 8))
key 7 7 Return
save_answering_yes
level=$(python3 -c "import sys; print(open(sys.argv[1], 'rb').read()[256 + 85])" "$saves/ja/セーブ データ.srm")
[ "$level" = 77 ] || fail "the save with a Japanese name was not written (level $level)"
say "ok: a save named セーブ データ.srm chosen in Windows' dialog opens and saves"

# 3. A second start ends with no window, and the minimised first one comes back to the front.
xdotool windowminimize --sync "$main" 2>/dev/null || xdotool windowminimize "$main"
sleep 0.5
started=$SECONDS
(cd "$work" && timeout 60 wine "$editor" >"$work/second.log" 2>&1) || fail "the second start did not end with status 0"
say "the second start ended after $((SECONDS - started)) s"
shown() { xwininfo -id "$main" | grep -q 'Map State: IsViewable'; }
wait_until 10 shown || fail "the first window was not restored"
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]; }
wait_until 10 active || fail "the first window did not come to the front"
count=$(xdotool search --onlyvisible --name "ソルメリカ" 2>/dev/null | wc -l)
[ "$count" = 1 ] || fail "$count windows of the editor are shown"
import -window root "$shots/windows-come-forward.png"
say "ok: a second start ended with no window; the first was restored and came to the front"

# 4. A file another program holds without sharing: the save reports it and the file stays as it was.
open_by_typing "$saves/held.srm"
edit_level_and_money
cp "$saves/held.srm" "$work/held-before.srm"
# hold-file keeps the file until its standard input ends: the end of this pipe.
mkfifo "$work/holder-input"
(cd "$work" && exec wine "$holder" "$(windows_path "$saves/held.srm")" <"$work/holder-input" >"$work/holder.log" 2>&1) &
holder_pid=$!
exec 8>"$work/holder-input"
wait_until 30 grep -q held "$work/holder.log" || fail "hold-file did not take the file: $(cat "$work/holder.log")"
focus_main
key ctrl+s
wait_until 10 has_window_named "保存確認" || fail "the save question did not appear"
key Return
wait_until 10 has_window_named "SFC版ソルメリカ セーブ変更ツール" || fail "no error report for a held file"
import -window root "$shots/windows-held-file-report.png"
key Return
exec 8>&-
wait "$holder_pid" 2>/dev/null || true
cmp "$saves/held.srm" "$work/held-before.srm" || fail "the held file was changed"
say "ok: a file held without sharing gives the error report and stays untouched"

# 5. Ended through its menu, the editor leaves nothing behind: no settings in the registry (Qt's file
# dialog would keep its last folder there) and no settings file.
focus_main
key alt+f
key x  # 終了(&X)
wait_until 20 no_window_named "SFC版 ソルメリカ セーブ変更ツール" || fail "the editor did not end through its menu"
wait "$editor_pid" 2>/dev/null || true
wineserver -k >/dev/null 2>&1 || true
wineserver -w 2>/dev/null || true
if grep -qi 'QtProject' "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg"; then
  fail "Qt wrote settings into the registry: $(grep -i QtProject "$WINEPREFIX/user.reg" | head -n 3)"
fi
if find "$work" "$WINEPREFIX/drive_c/users" -iname '*QtProject*' -o -iname '*nowhere*' | grep -q .; then
  fail "a settings file was written: $(find "$work" "$WINEPREFIX/drive_c/users" -iname '*QtProject*' -o -iname '*nowhere*')"
fi
say "ok: ended through its menu, with nothing written to the registry or to a settings file"

say "screenshots in $shots"
