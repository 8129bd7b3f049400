#!/usr/bin/env bash
# Opening a 5,000-line document in the Documentation page of the real program, under a private
# Xvfb. Needs the desktop build and the end-to-end packages.
set -euo pipefail
cd "$(dirname "$0")"
build=${BUILD_DIR:-../build}
binary="$build/vorlin"
[[ -x $binary ]] || { echo "missing $binary: build the desktop program first" >&2; exit 1; }
[[ -d ../e2e/node_modules ]] || { echo "missing e2e/node_modules: run scripts/install-deps" >&2; exit 1; }

source lib/private_xvfb.bash
start_private_xvfb docs_render
export VORLIN_BINARY=$(realpath "$binary")
node docs_render.mjs
