#!/usr/bin/env bash
# The browser build's test: `scripts/web-test.sh [WEB_BUILD] [NATIVE_BUILD]` after `make web`.
# The headless tour under Node must print what the native driver prints; then the site, served
# on 127.0.0.1, runs in headless Chromium with software GL (scripts/web-test.js): the menu is
# drawn, clicks and keys change the screen as they should, the console stays free of errors and
# a second visit starts offline; then (scripts/web-test-back.js) the back gesture leaves the app
# as an installed app's would, and the page's own buttons work by keyboard once it has stopped;
# phones have their own test (scripts/web-test-phone.js), and so has the loading over a slow
# link and the install (scripts/web-test-load.js). It prints the download sizes, the time to the
# first frame and the frame times of a model view. What the browser tests share (their tally,
# the site's server, Chromium's launch, the waits on the page) is scripts/web-test-support.js.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
web="$(cd "${1:-$here/build-web}" && pwd)"
native="${2:-$here/build}"
site="$web/site"
for f in index.html loader.js sw.js orrery.js orrery.wasm; do
  [ -f "$site/$f" ] || { echo "web-test: $site/$f is missing: run make web first" >&2; exit 2; }
done

passed=0
failed=0

# The same script through the native driver and the wasm one under Node must print the same.
# Node's fetch would take the wasm file's path for a URL: the driver reads it from disk instead.
same() {
  local what=$1 script=$2 want got
  want="$("$native/orrery" drive "$script" 2>&1 || echo "exit $?")"
  got="$(node --no-experimental-fetch "$web/orrery_node.js" drive "$script" 2>&1 || echo "exit $?")"
  if [ "$want" = "$got" ]; then
    echo "ok: $what in wasm prints what the native driver prints"
    passed=$((passed + 1))
  else
    echo "FAIL: $what in wasm differs from the native driver's:"
    diff <(echo "$want") <(echo "$got") | head -20
    failed=$((failed + 1))
  fi
}
if [ -x "$native/orrery" ] && [ -f "$web/orrery_node.js" ]; then
  same "the headless tour" "$here/scripts/tour.drive"
  # The layout of two screens in both shapes (texts measured with the fonts), numbers as the
  # driver reads them, and a number it refuses.
  mkdir -p "$web/web-test"
  cat > "$web/web-test/layout.drive" <<'SCRIPT'
start MainMenuFinal
dt 0.02
frame 3
layout
click /Canvas/exploreMainButton
frame 30 1.5e-2
layout
click /Canvas/explorePanel/Planets
frame 30
scene
layout
screen 720 1280
frame 5
layout
camera at -1.25 2.5E1 .5
camera
dt 1e
SCRIPT
  same "the layout of the menu and the planets, landscape and portrait," "$web/web-test/layout.drive"
fi

# The browser driver: playwright-core from npm, kept in the build folder, driving Debian's
# Chromium (playwright downloads no browser of its own here).
tools="$web/web-test"
if [ ! -f "$tools/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-save --no-package-lock --no-audit --no-fund \
    --loglevel=error playwright-core@1 >&2
fi
chromium="$(command -v chromium || command -v chromium-browser || true)"
[ -n "$chromium" ] || { echo "web-test: no chromium on PATH: run scripts/setup web" >&2; exit 2; }

# Each browser test prints its own counts (OUT/COUNTS); the total adds the tour's.
browser_test() {
  local script=$1 counts=$2 status
  rm -f "$web/web-test/$counts"
  set +e
  TOOLS="$tools" CHROMIUM="$(readlink -f "$chromium")" SITE="$site" \
    OUT="$web/web-test" node "$here/scripts/$script"
  status=$?
  set -e
  if [ -f "$web/web-test/$counts" ]; then
    read -r p f < "$web/web-test/$counts"
    passed=$((passed + p))
    failed=$((failed + f))
  elif [ $status -ne 0 ]; then
    failed=$((failed + 1))
  fi
  [ $status -eq 0 ] || status_all=1
}
status_all=0
browser_test web-test.js counts
# The way out of the app and the page's own buttons by keyboard (scripts/web-test-back.js).
browser_test web-test-back.js counts-back
# Phones with touch (scripts/web-test-phone.js).
browser_test web-test-phone.js counts-phone
# How the site loads over a slow link and installs (scripts/web-test-load.js).
browser_test web-test-load.js counts-load
status=$status_all
echo "web: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ $status -eq 0 ]
