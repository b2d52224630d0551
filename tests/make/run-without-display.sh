#!/usr/bin/env bash
# `make run` on a machine without a display says so in one line, at once, before building anything.
# $1: the source tree; $2: a build folder that must not come into being.
set -u
src=$1 build=$2
rm -rf "$build"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY make -C "$src" --no-print-directory run BUILD="$build" 2>&1)
status=$?
fail() { echo "FAIL: $*"; printf '%s\n' "$out"; exit 1; }
[ "$status" -ne 0 ] || fail "make run succeeded without a display"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "more than one line of output"
printf '%s' "$out" | grep -q 'No display found' || fail "the line does not say that no display was found"
[ ! -e "$build" ] || fail "something was configured or built before the display was looked for"
echo "make run without a display: $out"
