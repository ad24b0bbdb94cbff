#!/usr/bin/env bash
# Lighthouse's view of the site (`scripts/web-lighthouse.sh [WEB_BUILD]` after `make web`), on a
# phone and on a desktop: the scores for accessibility, best practices, SEO and installability,
# and each audit that fails, with Lighthouse's reason. Lighthouse comes from npm into the web
# test's tools folder, as playwright-core does, and drives Debian's Chromium. Slow (a minute or
# two a run): not part of `make web-test`. The reports are kept in WEB_BUILD/lighthouse/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
web="$(cd "${1:-$here/build-web}" && pwd)"
site="$web/site"
tools="$web/web-test"
out="$web/lighthouse"
[ -f "$site/index.html" ] || { echo "lighthouse: $site/index.html is missing: run make web" >&2; exit 2; }
# Version 11: the last with the installability audits (the PWA category). With the web test's
# own driver, which an install of one alone would prune.
if [ ! -x "$tools/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-save --no-package-lock --no-audit --no-fund \
    --loglevel=error playwright-core@1 lighthouse@11 >&2
fi
chromium="$(command -v chromium || command -v chromium-browser || true)"
[ -n "$chromium" ] || { echo "lighthouse: no chromium on PATH: run scripts/setup web" >&2; exit 2; }
mkdir -p "$out"

port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 1

flags="--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader"
for form in mobile desktop; do
  preset=()
  [ "$form" = desktop ] && preset=(--preset=desktop)
  CHROME_PATH="$(readlink -f "$chromium")" "$tools/node_modules/.bin/lighthouse" \
    "http://127.0.0.1:$port/?ads=off" "${preset[@]}" --quiet --output=json \
    --output-path="$out/$form.json" --chrome-flags="$flags" \
    --only-categories=accessibility,best-practices,seo,pwa >/dev/null || true
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const form = process.argv[2];
    const line = Object.values(r.categories).map((c) =>
      c.title + " " + (c.score === null ? "-" : Math.round(c.score * 100))).join(", ");
    console.log("lighthouse " + form + ": " + line);
    for (const c of Object.values(r.categories)) {
      for (const ref of c.auditRefs) {
        const a = r.audits[ref.id];
        if (ref.weight === 0 && c.id !== "pwa") continue;
        if (a.score === null || a.score >= 0.9) continue;
        const why = (a.explanation || a.errorMessage || a.displayValue || "").replace(/\s+/g, " ");
        console.log("  " + c.id + ": " + a.id + " — " + a.title + (why ? ": " + why.slice(0, 200) : ""));
      }
    }
  ' "$out/$form.json" "$form"
done
