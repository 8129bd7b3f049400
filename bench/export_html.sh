#!/usr/bin/env bash
# Exporting the 5,000-line document with 50 project images as standalone HTML in the real
# program, under a private Xvfb. Needs the desktop build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
require_real_program
start_private_xvfb export_html
node export_html.mjs
