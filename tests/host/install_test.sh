#!/usr/bin/env bash
# An installed copy on its own: installs the build into a temporary prefix, checks that the
# programs and plug-ins find what they need relative to themselves, then plays the chain the
# main job runs with the installed programs only — the generator computes the default wave
# set, the designer exports the square and the generator computes it, and `vorlane` renders
# the first-sound melody and the worked examples of host/README.md.
#   install_test.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
vorlane="$prefix/bin/vorlane"
for file in "$vorlane" "$prefix/bin/QzTonecaster.exe" "$prefix/lib/libvorlane_gdi.so"; do
  [ -f "$file" ] || fail "not installed: $file"
done
plugins=("$prefix"/lib/vorlane/plugins/*.so)
[ ${#plugins[@]} -ge 7 ] || fail "only ${#plugins[@]} plug-ins installed"
# Run paths relative to each file, and nothing that points back into the build.
for file in "$vorlane" "${plugins[@]}"; do
  dynamic=$(readelf -d "$file")
  if grep -q "$build" <<<"$dynamic"; then fail "$file refers to the build folder"; fi
done
grep -q 'R.*PATH.*\$ORIGIN/\.\./lib' <<<"$(readelf -d "$vorlane")" || fail "vorlane has no \$ORIGIN run path"
grep -q 'R.*PATH.*\$ORIGIN/\.\./\.\.' <<<"$(readelf -d "$prefix/lib/vorlane/plugins/qz-osc-gui-draw.so")" ||
  fail "a panel plug-in has no \$ORIGIN run path"

# The worked examples in host/README.md are the files in examples/, word for word.
json_block() { awk -v want="$1" '/^```json$/ {n++; on = (n == want); next} /^```$/ {on = 0} on' "$source/host/README.md"; }
diff <(json_block 1) "$source/examples/two-notes/two-notes.json" >/dev/null ||
  fail "host/README.md shows another two-notes.json"
diff <(json_block 2) "$source/examples/midi/route-and-log.json" >/dev/null ||
  fail "host/README.md shows another route-and-log.json"

# The installed vorlane uses the installed plug-ins.
cd "$work"
"$vorlane" --version | grep -q '^vorlane [0-9]' || fail "--version"
"$vorlane" list | grep -q '"QZ Oscillator 2 nosync" *2 *prefix/lib/vorlane/plugins/qz-osc2-ns.so' ||
  fail "list does not show the installed plug-ins: $("$vorlane" list)"

# A copy of the examples and the data folder as scripts/main lays it out, next to each other.
mkdir -p repo/examples
cp -r "$source/examples/." repo/examples/
data="repo/out/QZDATAS/Qz-Vorlane-Datas"
mkdir -p "$data"/{osc-low,osc-med,osc-hi,lfo-low,lfo-med,lfo-hi}
cp "$source/examples/default/data.qzw" "$data/data.qzw"
cp "$prefix/bin/QzTonecaster.exe" repo/out/QZDATAS/QzTonecaster.exe
default_wave="$work/$data/osc-med/osc-sine-255.qzw"
printf '%s\n' "$work/$data/data.qzw" "$default_wave" "$default_wave" "$default_wave" \
  "DO NOT ERASE:data.qzw" "File infos:" "Tonecaster SE GUI" "Version 2.1" >repo/out/QZDATAS/QzTonecaster.ini
repo/out/QZDATAS/QzTonecaster.exe >/dev/null || fail "the generator (default wave)"
"$vorlane" render -q repo/examples/designer/export.json || fail "the designer's export"
repo/out/QZDATAS/QzTonecaster.exe >/dev/null || fail "the generator (designer's square)"
[ -s "$data/osc-med/osc-sqr-42.qzw" ] || fail "no square wave file"

# The renders: no warning (nothing silent, nothing clipping), the files where the patches say.
cd repo
# The sweeping examples (built-in ramps) as well; the worked example last.
for patch in examples/first-sound/melody.json examples/first-sound/sync.json examples/filter/melody-sweep.json \
  examples/distortion/melody-dist.json examples/two-notes/two-notes.json; do
  "$vorlane" render "$patch" >"$work/out.txt" 2>"$work/err.txt" || fail "$patch: $(cat "$work/err.txt")"
  [ ! -s "$work/err.txt" ] || fail "$patch warned: $(cat "$work/err.txt")"
  cat "$work/out.txt"
done
[ "$(cat "$work/out.txt")" = "wrote out/two-notes.wav" ] || fail "the worked example printed $(cat "$work/out.txt")"
# The channels' ranges host/README.md states for it are this render's.
python3 "$source/scripts/readme_samples" --check --two-notes out/two-notes.wav || fail "host/README.md's two-notes numbers"
# The MIDI example's log is the one host/README.md shows.
"$vorlane" render -q examples/midi/route-and-log.json 2>"$work/err.txt" || fail "route-and-log.json: $(cat "$work/err.txt")"
diff <(awk '/^\$ cat out\/route-and-log.txt$/ {on = 1; next} /^```$/ {on = 0} on' "$source/host/README.md") \
  out/route-and-log.txt >/dev/null || fail "route-and-log.json logged another text: $(cat out/route-and-log.txt)"
for wav in out/first-sound-melody.wav out/two-notes.wav; do
  for channel in 1 2; do
    peak=$(sox "$wav" -n remix $channel stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
    awk -v p="$peak" 'BEGIN { exit !(p > 0.05 && p < 1.0) }' || fail "$wav channel $channel peaks at $peak"
  done
done
echo "installed copy: ok"
