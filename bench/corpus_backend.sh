#!/usr/bin/env bash
# The listing, its JSON reply and get_doc_graph on documentation sets, in-process and from the page
# of the real program, against find, rg -c '' and rg -U -o on the same files. Report only.
# The sets: VORLIN_CORPUS alone when it is set, else the shared 14,146-document corpus when it is
# unpacked and a generated tree of 40,000 documents.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
build=$(realpath "${BUILD_DIR:-../build}")
sets=()
if [[ -n ${VORLIN_CORPUS:-} ]]; then
  sets+=("$VORLIN_CORPUS")
else
  shared=/tmp/vorlin-corpora/windows-powershell-docs
  if [[ -d $shared ]]; then
    sets+=("$shared")
  else
    echo "no corpus at $shared (unpack it with /work/shared/corpora/unpack); skipped"
  fi
  generated=.corpus/docs-40k
  python3 generate_corpus.py "$generated" --markdown 40000
  sets+=("$generated")
fi
page_ready=0
if [[ -x $build/vorlin && -d ../e2e/node_modules ]]; then
  VORLIN_BINARY=$build/vorlin
  export VORLIN_BINARY
  start_private_xvfb corpus_backend
  page_ready=1
fi
for corpus in "${sets[@]}"; do
  [[ -d $corpus ]] || { echo "no corpus at $corpus; skipped"; continue; }
  corpus=$(realpath "$corpus")
  echo "corpus: $corpus, $($build/bench/vorlin_bench_list_markdown_files "$corpus" 2>&1 >/dev/null)"
  page=""
  ((page_ready)) && page=$(node backend_page.mjs "$corpus")
  python3 corpus_rows.py "$build" "$corpus" "$page"
done
