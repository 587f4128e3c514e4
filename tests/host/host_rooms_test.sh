#!/usr/bin/env bash
# The host's rooms, as host/README.md maps them: every file of host/ lies in a room of the map
# (only CMakeLists.txt and README.md stay at its top), each room has its README.md and at most
# 15 files, a room includes only itself and the rooms listed before it, no two units of the host
# (a header and its source) include each other round a loop, and the host and the modules include
# nothing of each other. Usage: host_rooms_test.sh SOURCE_ROOT
set -euo pipefail
root=$1
host=$root/host
status=0
fail() {
  echo "$*" >&2
  status=1
}

# The map: lines "1. `text/` — …" in reading order.
mapfile -t rooms < <(grep -oE '^[0-9]+\. `[a-z_]+/`' "$host/README.md" | sed -E 's/^[0-9]+\. `([a-z_]+)\/`/\1/')
[ ${#rooms[@]} -gt 0 ] || fail "host/README.md maps no rooms"
declare -A rank
for i in "${!rooms[@]}"; do rank[${rooms[$i]}]=$i; done

for entry in "$host"/*; do
  name=$(basename "$entry")
  if [ -f "$entry" ]; then
    [ "$name" = CMakeLists.txt ] || [ "$name" = README.md ] || fail "host/$name lies outside the rooms"
  elif [ -z "${rank[$name]+set}" ]; then
    fail "host/$name/ is not in the map of host/README.md"
  fi
done
for room in "${rooms[@]}"; do
  [ -d "$host/$room" ] || { fail "host/README.md maps host/$room/, which does not exist"; continue; }
  [ -f "$host/$room/README.md" ] || fail "host/$room/ has no README.md"
  count=$(find "$host/$room" -type f | wc -l)
  [ "$count" -le 15 ] || fail "host/$room/ holds $count files, more than 15"
done

# Includes: "host/ROOM/FILE" only from ROOM or a room after it; the unit graph for tsort.
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r source; do
  relative=${source#"$root"/}
  room=$(cut -d/ -f2 <<<"$relative")
  unit=${relative%.*}
  while IFS= read -r target; do
    case $target in
      modules/*) fail "$relative includes \"$target\": the host includes nothing of the modules" ;;
      host/*/*)
        to_room=$(cut -d/ -f2 <<<"$target")
        if [ -z "${rank[$to_room]+set}" ]; then
          fail "$relative includes \"$target\", which lies in no room"
        elif [ -n "${rank[$room]+set}" ] && [ "${rank[$to_room]}" -gt "${rank[$room]}" ]; then
          fail "$relative includes \"$target\": $room/ comes before $to_room/ and may not include it"
        fi
        [ "${target%.*}" = "$unit" ] || echo "$unit ${target%.*}" >>"$edges"
        ;;
      host/*) fail "$relative includes \"$target\", which lies in no room" ;;
    esac
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/p' "$source")
done < <(find "$host" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
# tsort names the units of each loop it finds, one a line after "input contains a loop:".
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
  fail "units of the host include each other round a loop:" \
    "$(awk '/input contains a loop/ {n++; next} n == 1 {printf "%s ", $2}' "$edges.loop")"
fi
rm -f "$edges.loop"

if grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"host/' "$root/modules" >/dev/null; then
  fail "modules include the host: $(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"host/' "$root/modules" | tr '\n' ' ')"
fi
[ $status -eq 0 ] && echo "host/: ${#rooms[@]} rooms, includes run one way"
exit $status
