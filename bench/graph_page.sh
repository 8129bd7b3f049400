#!/usr/bin/env bash
# The Document Graph page of the real program on the 14,146-document corpus (a generated project
# of as many documents when the corpus is not unpacked), under a private Xvfb. Needs the desktop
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
node graph_page.mjs "$(realpath "$docs")"
