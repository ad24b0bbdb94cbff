#!/usr/bin/env bash
# Makes the Debian package from a Release build and checks it as a user gets it: unpacked away
# from the build, the binary runs, finds its own content and takes the tour; the desktop entry
# and the AppStream metadata validate; the copyright file credits every shipped asset.
#   scripts/ci-package.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: ci-package.sh BUILD}
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/package/orrery_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "$build/package: no package made" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
orrery="$root/usr/bin/orrery"

version=$("$orrery" --version)
[ "$version" = "orrery $(dpkg-deb -f "$deb" Version)" ] || {
  echo "$orrery --version: \"$version\", the package is $(dpkg-deb -f "$deb" Version)" >&2
  exit 1
}
"$orrery" --help | grep -qF "(default: $root/usr/share/orrery/content)" || {
  echo "$orrery: does not take the unpacked tree's content as its default" >&2
  exit 1
}
(cd / && "$orrery" drive "$root/usr/share/orrery/tour.drive" >"$root/tour.out") || {
  echo "$root/usr/share/orrery/tour.drive: the tour failed" >&2
  exit 1
}
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
scripts/ci-check-copyright.sh "$root"

echo "package: $deb, $(($(stat -c %s "$deb") / 1024)) KiB," \
  "installed $(dpkg-deb -f "$deb" Installed-Size) KiB; depends: $(dpkg-deb -f "$deb" Depends)"
