#!/usr/bin/env bash
# First screen and whole document for 1, 5 and 10 MB generated documents in the Documentation page
# of the real program, under a private Xvfb. Needs the desktop build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
require_real_program
start_private_xvfb docs_large
node docs_large.mjs
