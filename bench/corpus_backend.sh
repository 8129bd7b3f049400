#!/usr/bin/env bash
# The listing, its JSON reply and get_doc_graph on a real documentation set, in-process and from
# the page of the real program, against find, rg -c '' and rg -U -o on the same files. Report only.
# The set: VORLIN_CORPUS, else the shared 14,146-document corpus when it is unpacked.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
build=$(realpath "${BUILD_DIR:-../build}")
corpus=${VORLIN_CORPUS:-/tmp/vorlin-corpora/windows-powershell-docs}
if [[ ! -d $corpus ]]; then
  echo "no corpus at $corpus (unpack it with /work/shared/corpora/unpack or set VORLIN_CORPUS); skipped"
  exit 0
fi
corpus=$(realpath "$corpus")
echo "corpus: $corpus, $($build/bench/vorlin_bench_list_markdown_files "$corpus" 2>&1 >/dev/null)"
page=""
if [[ -x $build/vorlin && -d ../e2e/node_modules ]]; then
  VORLIN_BINARY=$build/vorlin
  export VORLIN_BINARY
  start_private_xvfb corpus_backend
  page=$(node backend_page.mjs "$corpus")
fi
python3 corpus_rows.py "$build" "$corpus" "$page"
