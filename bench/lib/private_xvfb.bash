# Sourced by benchmarks that drive the real program: starts an Xvfb of their own on a free display,
# makes a scratch folder, and removes both on exit. Sets DISPLAY, VORLIN_E2E_TMP and $scratch.
start_private_xvfb() {
  local name=$1
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorlin-bench.XXXXXX")
  xvfb_pid=""
  trap stop_private_xvfb EXIT
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $scratch/display ]] && break
    sleep 0.1
  done
  [[ -s $scratch/display ]] || { echo "$name: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$scratch/display")"
  unset WAYLAND_DISPLAY
  export VORLIN_E2E_TMP="$scratch"
}

stop_private_xvfb() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}

# For benchmarks that cannot run without the real program: stops with the reason when the desktop
# build or the end-to-end packages are missing, else exports VORLIN_BINARY.
require_real_program() {
  local binary=${BUILD_DIR:-../build}/vorlin
  [[ -x $binary ]] || { echo "missing $binary: build the desktop program first" >&2; exit 1; }
  [[ -d ../e2e/node_modules ]] || { echo "missing e2e/node_modules: run scripts/install-deps" >&2; exit 1; }
  VORLIN_BINARY=$(realpath "$binary")
  export VORLIN_BINARY
}
