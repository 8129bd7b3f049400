#!/usr/bin/env bash
# list_markdown_files against find (names only) and find + cat (with contents), on a project of
# about 20,000 files with 5,000 Markdown documents, a node_modules and a .git.
set -euo pipefail
cd "$(dirname "$0")"
build=${BUILD_DIR:-../build}
program="$build/bench/vorlin_bench_list_markdown_files"
corpus=.corpus/docs-20k
[[ -x $program ]] || { echo "missing $program: build first" >&2; exit 1; }
python3 generate_corpus.py "$corpus"

# The folders the listing never enters, pruned the same way for find (commands for sh -c).
skip=(.git .tmp Pods dist build .idea .cache .gradle .vscode __pycache__ node_modules)
prune="-type d \\( -name ${skip[0]}"
for name in "${skip[@]:1}"; do prune+=" -o -name $name"; done
prune+=" \\) -prune"
find_md="find $corpus \\( $prune \\) -o \\( -type f -name '*.md'"
echo "documents: $($program $corpus 2>&1 >/dev/null) ($(find $corpus -type f | wc -l) files in the tree)"
python3 compare.py \
  "without content vs find" 1.0 "$program $corpus 2>/dev/null" "$find_md -print \\)" \
  "with content vs find + cat" 1.2 "$program $corpus --content 2>/dev/null" \
  "$find_md -print0 \\) | xargs -0 cat > /dev/null" \
  "with content and the reply's JSON text vs find + cat" - \
  "$program $corpus --content --json > /dev/null" "$find_md -print0 \\) | xargs -0 cat > /dev/null"
