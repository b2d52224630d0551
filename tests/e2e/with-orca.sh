#!/usr/bin/env bash
# Runs a program on a desktop of its own as a blind player's is set up, for a scenario that starts
# the screen reader Orca itself: a display of its own (Xvfb -displayfd), openbox, a D-Bus session
# with the accessibility bus, a private HOME (Orca's settings) and runtime folder (speech-dispatcher's
# socket), and a speech-dispatcher whose only output module appends every message to $SPOKEN_FILE
# instead of speaking. ALSA's null device stands in for a sound card.
#   with-orca.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
export SPOKEN_FILE=$work/spoken.txt ORCA_WORK=$work
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
: >"$SPOKEN_FILE"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "file" "sd_generic" "file.conf"
DefaultModule "file"
LanguageDefaultModule "ja" "file"
DefaultLanguage "ja"
# Ends soon after Orca, its only client, has gone.
Timeout 2
CONF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >>$SPOKEN_FILE"
GenericDefaultCharset "utf-8"
AddVoice "ja" "MALE1" "ja"
AddVoice "en" "MALE1" "en"
GenericLanguage "ja" "ja" "utf-8"
GenericLanguage "en" "en" "utf-8"
CONF

# The display: Xvfb writes the number it took to the descriptor it is given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "with-orca: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GTK_MODULES=gail:atk-bridge NO_AT_BRIDGE=0

# The D-Bus session with the accessibility bus and openbox, as for the other screen-reader scenario
# (it gives the run a runtime folder of its own, where speech-dispatcher keeps its socket).
"$(dirname "$0")/on-accessibility-bus.sh" --window-manager "$@"
