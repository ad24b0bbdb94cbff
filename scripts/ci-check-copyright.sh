#!/usr/bin/env bash
# Checks that a package's copyright file names every file it ships under share/orrery/assets,
# each by a Files pattern of its own (the catch-all "*" of the project's own work does not
# count): a map or font without its credit must not ship.
#   scripts/ci-check-copyright.sh ROOT   (ROOT: an unpacked package, holding usr/)
set -euo pipefail
root=${1:?usage: ci-check-copyright.sh ROOT}
copyright="$root/usr/share/doc/orrery/copyright"
assets="$root/usr/share/orrery/assets"
[ -f "$copyright" ] || { echo "$copyright: missing" >&2; exit 1; }

# The patterns of every Files field, continuation lines included.
patterns=()
in_files=0
while IFS= read -r line; do
  if [[ $line == Files:* ]]; then
    in_files=1
    line=${line#Files:}
  elif [[ $line == [[:space:]]* && $in_files == 1 ]]; then
    :
  else
    in_files=0
    continue
  fi
  for p in $line; do
    [ "$p" = "*" ] || patterns+=("$p")
  done
done < <(sed 's/\r$//' "$copyright")

missing=0
count=0
if [ -d "$assets" ]; then
  while IFS= read -r -d '' file; do
    rel="share/orrery/assets/${file#"$assets"/}"
    count=$((count + 1))
    found=0
    for p in "${patterns[@]+"${patterns[@]}"}"; do
      # DEP-5's '*', '?' and backslash escapes mean what they mean to bash; '[' does not.
      glob=${p//[/\\[}
      # shellcheck disable=SC2053
      if [[ $rel == $glob ]]; then found=1; break; fi
    done
    if [ $found = 0 ]; then
      echo "$copyright: no Files paragraph names $rel" >&2
      missing=$((missing + 1))
    fi
  done < <(find "$assets" -type f -print0 | sort -z)
fi
if [ $missing -gt 0 ]; then
  echo "copyright: $missing of $count asset files have no credit" >&2
  exit 1
fi
echo "copyright: all $count asset files are credited"
