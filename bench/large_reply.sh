#!/usr/bin/env bash
# A 1 and a 10 MB answer crossing to the page of the real program: the longest frame gap while it
# crosses, under a private Xvfb. Needs the desktop build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
source lib/private_xvfb.bash
require_real_program
start_private_xvfb large_reply
node large_reply.mjs
