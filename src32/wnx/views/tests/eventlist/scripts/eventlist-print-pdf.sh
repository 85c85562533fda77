#!/usr/bin/env bash
# Prints an event list of 150 notes on the tests' PostScript printer, then
# reads the output with independent tools: ps2pdf makes a PDF, pdftotext
# must find on every page its header with the page number counted from 1
# and the column headers, and all 150 notes once over the pages. pdftoppm
# pictures of the pages are kept in the shots folder.
# Usage: eventlist-print-pdf.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../../tests/support/host-step.sh"
host_step_begin eventlist-print-pdf "${1:-}"
host_step_folder prints
VLW_PRINT_OUT="$out_t" host_step_run nxviews_tests.exe 'EventListPrintJob.AListLongerThanAPageIsPrintedOnSeveralPages'
ps="$out/AListLongerThanAPageIsPrintedOnSeveralPages.ps"
[ -s "$ps" ] || { echo "eventlist-print-pdf: nothing was printed" >&2; exit 1; }
ps2pdf "$ps" "$out/list.pdf" || { echo "eventlist-print-pdf: ps2pdf refused the output" >&2; exit 1; }

failures=0
fail() { echo "FAIL list.pdf: $1" >&2; failures=$((failures + 1)); }
pages=$(pdfinfo "$out/list.pdf" | awk '/^Pages:/ {print $2}')
[ "${pages:-0}" -ge 2 ] || fail "$pages page(s), expected several"
notes=0
for n in $(seq 1 "${pages:-0}"); do
  text=$(pdftotext -f "$n" -l "$n" -layout "$out/list.pdf" -)
  grep -q "\"Harbour Lights\" *Page $n\b" <<<"$text" || fail "page $n has no header"
  grep -q "M:B:T" <<<"$text" || fail "page $n has no column headers"
  notes=$((notes + $(grep -c " Note " <<<"$text")))
done
[ "$notes" = 150 ] || fail "$notes notes printed, expected 150"

shots="$VLW_TEST_DRIVE/shots"
mkdir -p "$shots"
pdftoppm -r 60 -png "$out/list.pdf" "$shots/eventlist-print-page" || fail "pdftoppm could not draw the pages"

if [ $failures -ne 0 ]; then
  echo "eventlist-print-pdf: $failures check(s) failed" >&2
  exit 1
fi
echo "eventlist-print-pdf: $pages pages, each with its header, and all 150 notes"
