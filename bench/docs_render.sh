#!/usr/bin/env bash
# Opening a 5,000-line document in the Documentation page of the real program, under a private
# Xvfb. Needs the desktop build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
require_real_program
start_private_xvfb docs_render
node docs_render.mjs
