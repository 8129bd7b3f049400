#!/usr/bin/env bash
# Quick search per keystroke over the generated documents of the listing benchmark's corpus and
# over the real set when it is unpacked: the backend's search, which the desktop program runs
# (target: results within 50 ms of a keystroke); the web UI's own search in Node, which the
# browser setting runs (target: one frame, 16 ms); whether both give the same answers; then the
# real window typing into the dialog under a private Xvfb when the desktop build is there.
set -euo pipefail
cd "$(dirname "$0")"
corpus=.corpus/docs-20k
python3 generate_corpus.py "$corpus"
backend=${BUILD_DIR:-../build}/bench/vorlin_bench_quick_search_backend
vite_node=../client/node_modules/.bin/vite-node
real=${VORLIN_BENCH_CORPUS:-/tmp/vorlin-corpora/windows-powershell-docs}
corpora=("$(realpath "$corpus")")
[[ -d $real ]] && corpora+=("$real")

for dir in "${corpora[@]}"; do
  echo "-- $dir"
  [[ -x $backend ]] && "$backend" "$dir"
  "$vite_node" --root ../client quick_search.ts "$dir" || true
done

if [[ -x $backend && -d $real ]]; then
  answers=$(mktemp -d)
  "$backend" "$real" --answers >"$answers/backend.jsonl"
  "$vite_node" --root ../client quick_search_answers.ts "$real" >"$answers/web.jsonl"
  if cmp -s "$answers/backend.jsonl" "$answers/web.jsonl"; then
    echo "answers on $real: the backend's and the web UI's are identical ($(wc -l <"$answers/web.jsonl") searches, results, snippets and located matches)"
  else
    echo "answers on $real: the backend's and the web UI's DIFFER:"
    diff <(tr ',' '\n' <"$answers/backend.jsonl") <(tr ',' '\n' <"$answers/web.jsonl") | head -20 || true
  fi
  rm -rf "$answers"
fi

binary=${BUILD_DIR:-../build}/vorlin
if [[ ! -x $binary || ! -d ../e2e/node_modules ]]; then
  echo "in the window: skipped (needs the desktop build and e2e/node_modules)"
  exit 0
fi
source lib/private_xvfb.bash
start_private_xvfb quick_search
export VORLIN_BINARY=$(realpath "$binary")
# The frame gaps while typing are measured on a tree twice the size as well.
large=.corpus/docs-40k
python3 generate_corpus.py "$large" --markdown 40000 --other 200 --node-modules 200 --git 200
for dir in "${corpora[@]}" "$(realpath "$large")"; do
  echo "-- in the window: $dir"
  node quick_search_webview.mjs "$dir"
done
