#!/usr/bin/env bash
# The project watcher: start-up time over a large tree and the latency from a write to
# "docs-changed". Uses the documents benchmark's corpus when its generator is here, else a tree
# of its own.
set -euo pipefail
cd "$(dirname "$0")"
build=${BUILD_DIR:-../build}
program="$build/bench/vorlin_bench_watcher_bench"
[[ -x $program ]] || { echo "missing $program: build first" >&2; exit 1; }
if [[ -f generate_corpus.py ]]; then
  corpus=.corpus/docs-20k
  python3 generate_corpus.py "$corpus"
  "$program" "$(realpath "$corpus")"
else
  "$program"
fi
