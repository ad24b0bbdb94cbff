#!/usr/bin/env bash
# The app never reaches for the network: the monkey's play over every scene, and the window's
# guided tour when the binary has a window and a virtual display is at hand, run under strace,
# which records every socket made and every connection tried. The only sockets allowed are the
# local ones of this machine's display (X11's /tmp/.X11-unix), sound server (PulseAudio,
# PipeWire) and name service cache (nscd); any other family (AF_INET, AF_INET6, AF_NETLINK,
# ...) or any other local peer is a failure.
#
#   scripts/offline-test.sh [BUILD]     (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
bin="$build/orrery"
[ -x "$bin" ] || { echo "offline-test: no $bin; build first" >&2; exit 2; }
command -v strace >/dev/null || { echo "offline-test: strace is missing (scripts/setup)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every socket() and connect() of the traced processes that breaks the rule, one a line.
# PulseAudio's socket is pulse/native under the user's runtime folder, or
# /tmp/pulse-XXXXXXXX/native without one (as under xvfb-run in CI). glibc asks its name service
# cache (nscd) about the user's account, which the sound library reads for its folders; a host
# name lookup would also show as the resolver's AF_INET socket wherever nscd does not run, as
# in CI.
forbidden() {
  # socket(AF_UNIX, ...) is the only family allowed; a connect() names its peer.
  grep -E '(^|[ ])socket\(' "$1" | grep -v 'socket(AF_UNIX' || true
  grep -E '(^|[ ])connect\(' "$1" |
    grep -vE 'sun_path=@?"(/tmp/\.X11-unix/X[0-9]+|[^"]*/(pulse(-[A-Za-z0-9]+)?/native|pipewire-[0-9]+)|(/var)?/run/nscd/socket)"' ||
    true
}

failed=0
check() {
  local what="$1" log="$2" bad
  bad="$(forbidden "$log")"
  local sockets
  sockets="$(grep -cE '(^|[ ])(socket|connect)\(' "$log" || true)"
  if [ -n "$bad" ]; then
    echo "offline-test: $what reached beyond the display and sound server:" >&2
    echo "$bad" >&2
    failed=1
  else
    echo "offline-test: $what: no network ($sockets local socket calls, all display, sound or nscd)"
  fi
}

# The monkey: random reader input over every scene of the content.
strace -f -qq -e trace=socket,connect -o "$work/monkey.strace" \
  "$bin" monkey --seed 3 --events "${OFFLINE_MONKEY_EVENTS:-20000}" > "$work/monkey.out"
tail -n 1 "$work/monkey.out"
check "the monkey" "$work/monkey.strace"

# The window's tour, when this binary has a window (a binary without one does not know
# --script) and a virtual display can be started.
probe="$("$bin" --script 2>&1 || true)"
if grep -q 'unknown command' <<<"$probe"; then
  echo "offline-test: $bin has no window; the tour is left out"
elif ! command -v xvfb-run >/dev/null; then
  echo "offline-test: no xvfb-run; the window's tour is left out"
else
  mkdir -p "$work/shots"
  sed "s#SHOTS#$work/shots#g" "$here/content/tour.script" > "$work/tour.script"
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1280x24" \
    strace -f -qq -e trace=socket,connect -o "$work/tour.strace" \
    "$bin" --no-ads --size 1280x720 --settings "$work/settings.json" \
    --script "$work/tour.script" > "$work/tour.out"
  shots=("$work"/shots/*.png)
  [ -e "${shots[0]}" ] || shots=()
  echo "offline-test: the tour took ${#shots[@]} screenshots"
  check "the window's tour" "$work/tour.strace"
fi
exit "$failed"
