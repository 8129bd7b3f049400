#!/usr/bin/env bash
# The Document Graph page of the real program on a project of 2,000 linked documents, under a
# private Xvfb: time to the running layout, to its end, and the frame rate meanwhile. Needs the
# desktop build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
require_real_program
docs=.corpus/graph-page-docs
python3 graph_corpus.py docs "$docs" --documents 2000
start_private_xvfb graph_page
node graph_page.mjs "$(realpath "$docs")"
