#!/usr/bin/env bash
# The bundle copied anywhere: installs the build into a temporary prefix, copies the installed
# bundle to a fresh folder, checks that nothing in it points outside it (run paths, libraries
# resolved with LD_LIBRARY_PATH empty, no path of the build or the prefix in its binaries) and
# plays it from there with LD_LIBRARY_PATH empty: lilv (copied_bundle_tests) and lv2apply.
#   copied_bundle_test.sh BUILD_FOLDER SOURCE_FOLDER COPIED_BUNDLE_TESTS [SANITIZER_RUNTIMES]
# In a sanitizer build the runtimes (a LD_PRELOAD list) go first into lv2apply, which is not
# built with them, and the binaries carry source paths for the sanitizers' reports, so that
# check is left out there.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
program=$3
sanitizers=${4:-}
preload=()
[ -z "$sanitizers" ] || preload=(LD_PRELOAD="$sanitizers" ASAN_OPTIONS=detect_leaks=0)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
lv2="$work/elsewhere/lv2"
mkdir -p "$lv2"
cp -r "$work/prefix/lib/lv2/vorlane.lv2" "$lv2/"
rm -rf "$work/prefix"
bundle="$lv2/vorlane.lv2"

binaries=("$bundle"/*.so "$bundle"/modules/*.so)
[ ${#binaries[@]} -ge 8 ] || fail "only ${#binaries[@]} binaries in the bundle"
for file in "${binaries[@]}"; do
  name=${file#"$bundle"/}
  runpath=$(readelf -d "$file" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
  case "$name" in
    vorlane_lv2.so | vorlane_ui.so) [ "$runpath" = '$ORIGIN' ] || fail "$name has the run path '$runpath'" ;;
    modules/qz-scope-info.so | modules/qz-osc-gui-draw.so)  # panels: the drawing library above them
      [ "$runpath" = '$ORIGIN/..' ] || fail "$name has the run path '$runpath'" ;;
    *) [ -z "$runpath" ] || fail "$name has the run path '$runpath'" ;;
  esac
  # Every library found, the project's own in the bundle, the rest from the system.
  libraries=$(env LD_LIBRARY_PATH= ldd "$file")
  if grep -q "not found" <<<"$libraries"; then fail "$name: $(grep "not found" <<<"$libraries")"; fi
  while read -r library; do
    [[ "$library" == "$bundle"/* ]] || fail "$name loads $library from outside the bundle"
  done < <(awk '/libvorlane/ {print $3}' <<<"$libraries")
  # No path of the build or the sources in what the file loads (its debug information aside).
  [ -z "$sanitizers" ] || continue
  objcopy --strip-debug "$file" "$work/stripped.so"
  for path in "$build" "$source" "$work/prefix"; do
    if strings "$work/stripped.so" | grep -qF "$path"; then fail "$name holds the path $path"; fi
  done
done

env LD_LIBRARY_PATH= VORLANE_COPIED_BUNDLE="$bundle" "$program" || fail "playing the copied bundle through lilv"

# As a user runs it: lv2apply finds the stereo filter on LV2_PATH.
sox -n -r 44100 -c 2 "$work/in.wav" synth 0.2 sine 220 sine 330 gain -6
env LD_LIBRARY_PATH= LV2_PATH="$lv2" "${preload[@]}" lv2apply -i "$work/in.wav" -o "$work/out.wav" -c cutoff 2000 \
  urn:vorlane:lv2:filter-stereo || fail "lv2apply on the copied bundle"
for channel in 1 2; do
  peak=$(sox "$work/out.wav" -n remix $channel stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
  awk -v p="$peak" 'BEGIN { exit !(p > 0.05 && p < 1.0) }' || fail "channel $channel of lv2apply's output peaks at $peak"
done
echo "copied bundle: ok"
