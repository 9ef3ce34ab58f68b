# Sourced by the benchmark scripts: table_row prints one row of the table that `make bench`
# prints at the end, in the form bench/BenchTable.h writes; latencies and tally sum up a probe's
# timings; shown_window finds a reference's window.
# Usage: table_row FIGURE PROGRAM REFERENCE RATIO GOAL MET(yes|no)
table_row() {
  local met=$6
  [ "$met" = yes ] || met=NO
  printf '@table|%s|%s|%s|%s|%s|%s\n' "$1" "$2" "$3" "$4" "$5" "$met"
}

# ratio_row FIGURE PROGRAM REFERENCE SHOWN_PROGRAM SHOWN_REFERENCE MOST: a row whose ratio is
# PROGRAM / REFERENCE (plain numbers), met when it is at most MOST; the SHOWN ones are written.
ratio_row() {
  local ratio
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", a / b }')
  table_row "$1" "$4" "$5" "${ratio}x" "<= ${6}x" "$(awk -v r="$ratio" -v m="$6" 'BEGIN { print (r <= m) ? "yes" : "no" }')"
}

# latencies KEY FILE LIMIT_MS: "P50 P99 SHARE" of the lines "KEY MS" in FILE: the percentiles
# (nearest rank) and the share over LIMIT_MS, in %. Fails when there is no such line.
latencies() {
  awk -v key="$1" '$1 == key { print $2 }' "$2" | sort -n | awk -v limit="$3" '
    { v[NR] = $1; if ($1 > limit) over++ }
    END {
      if (NR == 0) exit 1
      p50 = v[int((NR * 50 + 99) / 100)]; p99 = v[int((NR * 99 + 99) / 100)]
      printf "%.3f %.3f %.1f\n", p50, p99, 100 * over / NR
    }'
}

# tally KEY FILE WHAT: "N WHAT timed, M missed", of the lines "KEY MS" and "missed" in FILE.
tally() {
  echo "$(grep -c "^$1 " "$2" || true) $3 timed, $(grep -c '^missed' "$2" || true) missed"
}

# shown_window PID: the id of the window titled "Blinkshot" that process PID shows (Qt also makes
# unmapped helper windows with that title); fails after about ten seconds.
shown_window() {
  local id="" candidate
  for _ in $(seq 100); do
    for candidate in $(xdotool search --all --pid "$1" --name '^Blinkshot$' 2>/dev/null); do
      xwininfo -id "$candidate" 2>/dev/null | grep IsViewable >/dev/null && id=$candidate
    done
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "process $1 showed no window"
  echo "$id"
}
