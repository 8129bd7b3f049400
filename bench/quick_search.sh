#!/usr/bin/env bash
# Quick search per keystroke over the 5,000 generated documents of the listing benchmark's
# corpus, measured on the web UI's own search code in Node (target: one frame, 16 ms).
set -euo pipefail
cd "$(dirname "$0")"
corpus=.corpus/docs-20k
python3 generate_corpus.py "$corpus"
../client/node_modules/.bin/vite-node --root ../client quick_search.ts "$(realpath "$corpus")"
