# Sourced by the benchmark scripts: table_row prints one row of the table that `make bench`
# prints at the end, in the form bench/BenchTable.h writes.
# Usage: table_row FIGURE PROGRAM REFERENCE RATIO GOAL MET(yes|no)
table_row() {
  local met=$6
  [ "$met" = yes ] || met=NO
  printf '@table|%s|%s|%s|%s|%s|%s\n' "$1" "$2" "$3" "$4" "$5" "$met"
}
