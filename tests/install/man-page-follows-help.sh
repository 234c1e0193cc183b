#!/usr/bin/env bash
# The converter's manual page names every option that its --help names, and every format.
set -euo pipefail
convert="$1"
page="$2"
help="$("$convert" --help)"
text="$(MANWIDTH=200 man -l "$page" 2>/dev/null || sed 's/\\f[BIR]//g; s/\\-/-/g' "$page")"
status=0
for option in $(grep -oE -- '--[a-z]+' <<<"$help" | sort -u); do
    grep -q -- "$option" <<<"$text" || { echo "the manual page lacks $option"; status=1; }
done
formats="$(grep -oE 'FORMAT names one of them:[^.]*' <<<"$(tr '\n' ' ' <<<"$help")")"
for format in $(grep -oE '\b(text|txt|rtf|pdf|html|htm)\b' <<<"$formats" | sort -u); do
    grep -qw -- "$format" <<<"$text" || { echo "the manual page lacks the format $format"; status=1; }
done
exit "$status"
