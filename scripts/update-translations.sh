#!/usr/bin/env bash
# Refreshes the translation sources (resources/translations/*.ts) from the texts in the code.
# The build compiles them into the application; run this after adding or changing texts, then
# translate the new entries (Qt Linguist, or by hand) and commit the .ts files.
# update-translations.sh [FOLDER] writes the files into FOLDER instead (the translation test
# makes fresh ones there to compare with the committed files).
set -eu
out=resources/translations
[ $# -eq 0 ] || out=$(realpath -m "$1")
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  for c in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)" "$(command -v lupdate || true)"; do
    if [ -n "$c" ] && [ -x "$c" ]; then lupdate=$c; break; fi
  done
fi
[ -n "$lupdate" ] || { echo "lupdate not found (install qt6-l10n-tools)" >&2; exit 1; }

folders=(core platform controls display focus menu breaks options shell app bootlet)
# Locations are left out so that moving code does not touch the translations. en_US holds the
# source texts only; it is compiled but never loaded.
for l in zh_CN es_ES de_DE it_IT ja_JP tr_TR fr_FR nl_NL en_US; do
  "$lupdate" -silent -locations none -no-obsolete -source-language en_US -target-language "$l" \
      "${folders[@]}" -ts "$out/sfl_${l}.ts"
done
