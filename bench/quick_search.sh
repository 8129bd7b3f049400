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
real=${VORLIN_BENCH_CORPUS:-/tmp/vorlin-corpora/windows-powershell-docs}
if [[ -d $real ]]; then
  echo "-- the same on $real"
  ../client/node_modules/.bin/vite-node --root ../client quick_search.ts "$real" || true
fi

binary=${BUILD_DIR:-../build}/vorlin
if [[ ! -x $binary || ! -d ../e2e/node_modules ]]; then
  echo "in the web view: skipped (needs the desktop build and e2e/node_modules)"
  exit 0
fi
source lib/private_xvfb.bash
start_private_xvfb quick_search
export VORLIN_BINARY=$(realpath "$binary")
node quick_search_webview.mjs "$(realpath "$corpus")"
