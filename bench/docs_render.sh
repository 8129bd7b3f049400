#!/usr/bin/env bash
# Opening a 5,000-line document in the Documentation page of the real program, under a private
# Xvfb. Needs the desktop build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
build=${BUILD_DIR:-../build}
binary="$build/vorlin"
[[ -x $binary ]] || { echo "missing $binary: build the desktop program first" >&2; exit 1; }
[[ -d ../e2e/node_modules ]] || { echo "missing e2e/node_modules: run scripts/install-deps" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorlin-bench.XXXXXX")
xvfb_pid=""
cleanup() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $scratch/display ]] && break
  sleep 0.1
done
[[ -s $scratch/display ]] || { echo "docs_render: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
unset WAYLAND_DISPLAY
export VORLIN_BINARY=$(realpath "$binary") VORLIN_E2E_TMP="$scratch"
node docs_render.mjs
