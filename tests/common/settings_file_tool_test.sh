#!/bin/sh
# qz-settings-file TOOL FOLDER: the file it writes holds the four paths in the order given, then
# the four fixed lines; without its five arguments it writes nothing and fails.
set -eu
tool=$1
folder=$2
rm -rf "$folder"
mkdir -p "$folder"
"$tool" "$folder/QzTonecaster.ini" /d/data.qzw /d/osc-med/osc-saw-42.qzw /d/m2.qzw /d/m1.qzw
printf '%s\n' /d/data.qzw /d/osc-med/osc-saw-42.qzw /d/m2.qzw /d/m1.qzw \
  "DO NOT ERASE:data.qzw" "File infos:" "Tonecaster SE GUI" "Version 2.1" | cmp - "$folder/QzTonecaster.ini"
if "$tool" "$folder/other.ini" /d/data.qzw 2>/dev/null; then echo "missing arguments accepted"; exit 1; fi
[ ! -e "$folder/other.ini" ]
rm -rf "$folder"
