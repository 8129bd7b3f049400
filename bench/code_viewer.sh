#!/usr/bin/env bash
# The code viewer of the real program on a 2 MiB source file and the table viewer on a
# 50,000-row CSV, under a private Xvfb. Needs the desktop build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
require_real_program
start_private_xvfb code_viewer
node code_viewer.mjs
