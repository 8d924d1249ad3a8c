#!/usr/bin/env bash
# Usage: host_cycle_memcheck.sh VALGRIND BIN_DIR SUPPRESSIONS WORK_DIR
# Creates a small demo database, then runs the host's cycle ten times under memcheck.
set -euo pipefail
valgrind=$1 bin=$2 suppressions=$3 work=$4

rm -rf "$work"
mkdir -p -m 700 "$work"
export XDG_RUNTIME_DIR="$work"
# A few days of loads: enough for today's inquiry and the bills of the period, quick to create.
"$bin/cargas" erpdb demo "$work/demo.db" --loads 120 --seed 7 >"$work/demo.log" 2>&1 || { cat "$work/demo.log"; exit 1; }

status=0
"$valgrind" --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=1 --num-callers=40 \
  --suppressions="$suppressions" --log-file="$work/memcheck.log" \
  "$bin/cargas-host" --cycle 10 --out "$work" "$work/demo.db" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/memcheck.log"
else
  grep -E "definitely lost|indirectly lost|possibly lost|ERROR SUMMARY" "$work/memcheck.log" || true
fi
for layout in brantol selvaris; do
  [ -s "$work/$layout.txt" ] || { echo "no bills printed for $layout" >&2; exit 1; }
done
exit $status
