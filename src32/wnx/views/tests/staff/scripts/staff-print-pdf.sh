#!/usr/bin/env bash
# Prints a two-track staff view on the tests' PostScript printer, through
# the print callback and through the view window's Print command, then
# reads the output with independent tools: ps2pdf makes a PDF whose page
# count (pdfinfo) must be the print callback's, pdftotext must find the
# title block on page 1 only (with the subtitle, the product line and the
# window's title where the settings ask for them), pdftoppm draws the pages
# in which the staff lines and bar lines must be inked, and keeps
# pictures of them in the shots folder for a person to look at.
# Usage: staff-print-pdf.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../../tests/support/host-step.sh"
host_step_begin staff-print-pdf "${1:-}"
host_step_folder prints
VLW_PRINT_OUT="$out_t" host_step_run nxviews_tests.exe 'StaffPrintJob.*:StaffViewPrintJob.*'

failures=0
fail() { echo "FAIL $1" >&2; failures=$((failures + 1)); }

# The staff-line rows and bar-line columns of a page picture
# (tests/support/page-rules.py).
rules() {
  /usr/bin/python3 "$(dirname "$(realpath "$0")")/../../../../../../tests/support/page-rules.py" "$1"
}

check_pdf() {
  local name=$1 pdf=$2 want=$3
  local pages text n
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
  [ "${pages:-0}" = "$want" ] || fail "$name: $pages page(s), the print counted $want"
  for n in $(seq 1 "${pages:-0}"); do
    text=$(pdftotext -f "$n" -l "$n" -layout "$pdf" -)
    if [ "$n" = 1 ]; then
      grep -q "Harbour Lights" <<<"$text" || fail "$name: page 1 has no title"
      grep -q "A. Composer" <<<"$text" || fail "$name: page 1 has no author"
    else
      grep -q "Harbour Lights" <<<"$text" && fail "$name: page $n repeats the title"
    fi
    grep -qE "(^|[^0-9])$n([^0-9]|$)" <<<"$text" || fail "$name: page $n has no page number"
    pdftoppm -r 100 -gray -f "$n" -l "$n" -singlefile "$pdf" "$out/$name-$n"
    read -r lines columns < <(rules "$out/$name-$n.pgm")
    [ "${lines:-0}" -ge 10 ] || fail "$name: page $n has $lines staff-line rows (two staves have ten)"
    [ "${columns:-0}" -ge 5 ] || fail "$name: page $n has $columns bar-line columns"
  done
  echo "$name: $pages pages, each with its staff lines and bar lines"
}

ps="$out/staff-print.ps"
[ -s "$ps" ] || { echo "staff-print-pdf: nothing was printed" >&2; exit 1; }
ps2pdf "$ps" "$out/staff.pdf" || { echo "staff-print-pdf: ps2pdf refused the output" >&2; exit 1; }
want=$(tr -d '\r\n ' <"$out/staff-print-pages.txt")
check_pdf staff "$out/staff.pdf" "$want"
text=$(pdftotext -f 1 -l 1 -layout "$out/staff.pdf" -)
grep -q "Staff print check" <<<"$text" || fail "staff: page 1 has no subtitle"

view="$out/staff-view-print.ps"
[ -s "$view" ] || { echo "staff-print-pdf: the view printed nothing" >&2; exit 1; }
ps2pdf "$view" "$out/staff-view.pdf" || { echo "staff-print-pdf: ps2pdf refused the view's output" >&2; exit 1; }
want=$(tr -d '\r\n ' <"$out/staff-view-print-pages.txt")
check_pdf staff-view "$out/staff-view.pdf" "$want"
text=$(pdftotext -f 1 -l 1 -layout "$out/staff-view.pdf" -)
grep -q "Second verse" <<<"$text" || fail "staff-view: page 1 has no subtitle"
grep -q "Norvanta Zelta Brix" <<<"$text" || fail "staff-view: page 1 has no product line"
title=$(tr -d '\r\n' <"$out/staff-view-title.txt")
grep -qF "$title" <<<"$text" || fail "staff-view: page 1 has not the window's title \"$title\""

shots="$VLW_TEST_DRIVE/shots"
mkdir -p "$shots"
pdftoppm -r 60 -png "$out/staff.pdf" "$shots/staff-print-pdf-page" || fail "pdftoppm could not draw the pages"
pdftoppm -r 60 -png "$out/staff-view.pdf" "$shots/staff-view-print-pdf-page" || fail "pdftoppm could not draw the view's pages"

if [ $failures -ne 0 ]; then
  echo "staff-print-pdf: $failures check(s) failed" >&2
  exit 1
fi
echo "staff-print-pdf: both prints read back, the title block on page 1"
