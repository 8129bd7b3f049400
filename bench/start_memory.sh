#!/usr/bin/env bash
# Start to the rendered default document, memory 2 s after, and quick search per keystroke in the
# real program on the real documentation set, each against a bare WebKitGTK window built here.
# Needs the desktop build, the end-to-end packages and the unpacked corpus.
set -euo pipefail
cd "$(dirname "$0")"
corpus=${VORLIN_BENCH_CORPUS:-/tmp/vorlin-corpora/windows-powershell-docs}
# Unpacked once with the corpora's own script (see their README); CI has none.
[[ -d $corpus ]] || { echo "start_memory: skipped (no corpus at $corpus)"; exit 0; }
source lib/private_xvfb.bash
require_real_program
start_private_xvfb start_memory
blank="$scratch/blank_page"
# shellcheck disable=SC2046
cc -O1 -o "$blank" blank_page.c $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
markdown_bytes=$(find "$corpus" -name '*.md' -printf '%s\n' | awk '{ s += $1 } END { print s }')
node start_memory.mjs "$corpus" "$blank" <<<"$markdown_bytes"
