#!/usr/bin/env bash
# Quick search per keystroke over the 5,000 generated documents of the listing benchmark's
# corpus (target: one frame, 16 ms): the web UI's search code in Node, then the same code in the
# program's web view under a private Xvfb when the desktop build is there (for information: its
# engine is the one users run, and this machine draws without a GPU).
set -euo pipefail
cd "$(dirname "$0")"
corpus=.corpus/docs-20k
python3 generate_corpus.py "$corpus"
../client/node_modules/.bin/vite-node --root ../client quick_search.ts "$(realpath "$corpus")"

binary=${BUILD_DIR:-../build}/vorlin
if [[ ! -x $binary || ! -d ../e2e/node_modules ]]; then
  echo "in the web view: skipped (needs the desktop build and e2e/node_modules)"
  exit 0
fi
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
[[ -s $scratch/display ]] || { echo "quick_search: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
unset WAYLAND_DISPLAY
export VORLIN_BINARY=$(realpath "$binary") VORLIN_E2E_TMP="$scratch"
node quick_search_webview.mjs "$(realpath "$corpus")"
