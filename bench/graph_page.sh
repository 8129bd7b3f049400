#!/usr/bin/env bash
# The Document Graph page of the real program on the 14,146-document corpus (a generated project
# of as many documents when the corpus is not unpacked) and on a generated tree of 40,000
# documents, under a private Xvfb. Needs the desktop
# build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
require_real_program
corpora=${VORLIN_CORPORA:-/tmp/vorlin-corpora}
docs=$corpora/windows-powershell-docs
unpack=${VORLIN_SHARED_CORPORA:-../../shared/corpora}/unpack
if [[ ! -d $docs && -x $unpack ]]; then
  "$unpack" windows-powershell-docs "$corpora" >/dev/null || true
fi
if [[ ! -d $docs ]]; then
  docs=.corpus/graph-page-docs
  echo "graph page: $corpora/windows-powershell-docs missing, using 14,000 generated documents"
  python3 graph_corpus.py docs "$docs" --documents 14000
fi
start_private_xvfb graph_page
# Worker and frame times are absolute; the load says how much of the machine they had.
echo "graph page: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
node graph_page.mjs "$(realpath "$docs")"
# A generated tree of 40,000 documents, as large as the largest projects seen.
large=.corpus/docs-40k
python3 generate_corpus.py "$large" --markdown 40000 --other 200 --node-modules 200 --git 200
GRAPH_BENCH_END_TIMEOUT_MS=${GRAPH_BENCH_END_TIMEOUT_MS:-300000} node graph_page.mjs "$(realpath "$large")"
