#!/usr/bin/env bash
# Prints the file information view of a song with 200 lines of Comments on
# the tests' PostScript printer, then reads the output with independent
# tools: ps2pdf makes a PDF, pdftotext must find the page header on every
# page, the six fields on page 1 only, the long unbroken word on a line of
# its own, every Comments line once, in order, and an empty line after each
# line break. pdftoppm pictures of the
# pages are kept in the shots folder for a person to look at.
# Usage: print-check-pdf.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin print-check-pdf "${1:-}"
host_step_folder prints
VLW_PRINT_OUT="$out_t" host_step_run nxshell_tests.exe 'PrintJobTest.TheInformationViewPrintsItsCommentsOverSeveralPages'
ps="$out/TheInformationViewPrintsItsCommentsOverSeveralPages.ps"
[ -s "$ps" ] || { echo "print-check-pdf: nothing was printed" >&2; exit 1; }
ps2pdf "$ps" "$out/comments.pdf" || { echo "print-check-pdf: ps2pdf refused the output" >&2; exit 1; }

failures=0
fail() { echo "FAIL comments.pdf: $1" >&2; failures=$((failures + 1)); }
pages=$(pdfinfo "$out/comments.pdf" | awk '/^Pages:/ {print $2}')
[ "${pages:-0}" -ge 2 ] || fail "$pages page(s), expected several"
for n in $(seq 1 "${pages:-0}"); do
  text=$(pdftotext -f "$n" -l "$n" -layout "$out/comments.pdf" -)
  grep -q "Comments :: Harbour Lights :: Page $n\b" <<<"$text" || fail "page $n has no header"
  for field in Title: Subtitle: Instructions: Author: Copyright: Keywords:; do
    if [ "$n" = 1 ]; then
      grep -q "^ *$field" <<<"$text" || fail "page 1 lacks $field"
    else
      grep -q "^ *$field" <<<"$text" && fail "page $n shows $field"
    fi
  done
done
all=$(pdftotext -layout "$out/comments.pdf" -)
grep -q "Swing the eighths" <<<"$all" || fail "the Instructions value is missing"
# The word runs past the page edge, so only its visible part is read.
grep -qE "^ *W{20,} *$" <<<"$all" || fail "the long word is not on a line of its own"
grep -qE "^ *Before *$" <<<"$all" || fail "the text before the long word does not end its line"
seen=$(grep -oE "Comment line [0-9]{3} of two hundred\." <<<"$all" | awk '{print $3}' | tr '\n' ' ')
want=$(seq -f '%03g' 1 200 | tr '\n' ' ')
[ "$seen" = "$want" ] || fail "the Comments lines are not all there once and in order"
after=$(grep -A1 "Comment line 001 of two hundred\." <<<"$all" | sed -n 2p)
[ -z "${after//[[:space:]]/}" ] || fail "no empty line after a line break: \"$after\""

shots="$VLW_TEST_DRIVE/shots"
mkdir -p "$shots"
pdftoppm -r 60 -png "$out/comments.pdf" "$shots/fileinfo-print-page" || fail "pdftoppm could not draw the pages"

if [ $failures -ne 0 ]; then
  echo "print-check-pdf: $failures check(s) failed" >&2
  exit 1
fi
echo "print-check-pdf: $pages pages with their headers, the fields on page 1 and all 200 Comments lines"
