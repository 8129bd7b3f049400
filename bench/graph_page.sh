#!/usr/bin/env bash
# The Document Graph page of the real program on a project of 2,000 linked documents, under a
# private Xvfb: time to the first drawn positions, to the end of the layout, and the frame rate
# while it runs. Needs the desktop build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
build=${BUILD_DIR:-../build}
binary="$build/vorlin"
[[ -x $binary ]] || { echo "missing $binary: build the desktop program first" >&2; exit 1; }
[[ -d ../e2e/node_modules ]] || { echo "missing e2e/node_modules: run scripts/install-deps" >&2; exit 1; }
docs=.corpus/graph-page-docs
python3 graph_corpus.py docs "$docs" --documents 2000

source lib/private_xvfb.bash
start_private_xvfb graph_page
export VORLIN_BINARY=$(realpath "$binary")
node graph_page.mjs "$(realpath "$docs")"
