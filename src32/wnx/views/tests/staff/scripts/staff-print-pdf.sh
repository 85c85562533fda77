#!/usr/bin/env bash
# Prints a two-track staff view on the tests' PostScript printer, then reads
# the output with independent tools: ps2pdf makes a PDF whose page count
# (pdfinfo) must be the print callback's, pdftotext must find the title block
# on page 1 only, and pdftoppm keeps pictures of the pages in the shots
# folder for a person to look at.
# Usage: staff-print-pdf.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../../tests/support/host-step.sh"
host_step_begin staff-print-pdf "${1:-}"
host_step_folder prints
VLW_PRINT_OUT="$out_t" host_step_run nxviews_tests.exe 'StaffPrintJob.*'
ps="$out/staff-print.ps"
[ -s "$ps" ] || { echo "staff-print-pdf: nothing was printed" >&2; exit 1; }
ps2pdf "$ps" "$out/staff.pdf" || { echo "staff-print-pdf: ps2pdf refused the output" >&2; exit 1; }

failures=0
fail() { echo "FAIL staff.pdf: $1" >&2; failures=$((failures + 1)); }
want=$(tr -d '\r\n ' <"$out/staff-print-pages.txt")
pages=$(pdfinfo "$out/staff.pdf" | awk '/^Pages:/ {print $2}')
[ "${pages:-0}" = "$want" ] || fail "$pages page(s), the print callback counted $want"
for n in $(seq 1 "${pages:-0}"); do
  text=$(pdftotext -f "$n" -l "$n" -layout "$out/staff.pdf" -)
  if [ "$n" = 1 ]; then
    grep -q "Harbour Lights" <<<"$text" || fail "page 1 has no title"
    grep -q "Staff print check" <<<"$text" || fail "page 1 has no subtitle"
    grep -q "A. Composer" <<<"$text" || fail "page 1 has no author"
  else
    grep -q "Harbour Lights" <<<"$text" && fail "page $n repeats the title"
  fi
  grep -qE "(^|[^0-9])$n([^0-9]|$)" <<<"$text" || fail "page $n has no page number"
done

shots="$VLW_TEST_DRIVE/shots"
mkdir -p "$shots"
pdftoppm -r 60 -png "$out/staff.pdf" "$shots/staff-print-pdf-page" || fail "pdftoppm could not draw the pages"

if [ $failures -ne 0 ]; then
  echo "staff-print-pdf: $failures check(s) failed" >&2
  exit 1
fi
echo "staff-print-pdf: $pages pages, the title block on page 1"
