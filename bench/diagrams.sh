#!/usr/bin/env bash
# A document with 20 Mermaid diagrams in the real program, under a private Xvfb: when its text is
# readable, when the diagrams are done, and the longest stretch the page could not answer input.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
require_real_program
start_private_xvfb diagrams
node diagrams.mjs
