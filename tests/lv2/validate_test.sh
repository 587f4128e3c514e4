#!/usr/bin/env bash
# lv2_validate over every .ttl file of the bundle: no error, no warning.
#   validate_test.sh BUNDLE
set -euo pipefail
command -v lv2_validate >/dev/null || { echo "FAILED: lv2_validate is missing (Debian lv2-dev)" >&2; exit 1; }
report=$(lv2_validate "$1"/*.ttl 2>&1) || { echo "$report" >&2; echo "FAILED: lv2_validate" >&2; exit 1; }
echo "$report" | tail -1
grep -q '^Found 0 errors' <<<"$report" || { echo "$report" >&2; echo "FAILED: lv2_validate found errors" >&2; exit 1; }
if grep -qi '^warning' <<<"$report"; then echo "$report" >&2; echo "FAILED: lv2_validate warned" >&2; exit 1; fi
