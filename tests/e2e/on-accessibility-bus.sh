#!/usr/bin/env bash
# Runs a program as it runs beside a screen reader: in a D-Bus session of its own with the
# accessibility bus started, with a runtime folder of its own, on the display it is given
# (xvfb-run -a), and with --window-manager under openbox.
#   on-accessibility-bus.sh [--window-manager] PROGRAM [ARGUMENTS...]
set -euo pipefail
manager=false
if [ "${1:-}" = --window-manager ]; then
  manager=true
  shift
fi
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WITH_MANAGER=$manager
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately & pids=$!
  if [ "$WITH_MANAGER" = true ]; then
    openbox --sm-disable 2>/dev/null & pids="$pids $!"
  fi
  trap "kill $pids 2>/dev/null" EXIT
  # The accessibility bus answers once the launcher has started it.
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.2
  done
  "$@"
' on-accessibility-bus "$@"
