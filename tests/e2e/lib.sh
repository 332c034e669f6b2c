#!/usr/bin/env bash
# Shared helpers of the real-display tests. Source it from a *_test.sh script:
#
#   source "$(dirname "$0")/lib.sh"
#   qx_e2e_start            # private Xvfb + openbox; DISPLAY exported; cleaned up on exit
#   win=$(qx_find_window "Main form")
#   qx_screenshot shot.png
#   qx_pixel shot.png 10 20  # -> "#RRGGBB"
#
# A script that lacks a tool it needs calls qx_skip and ends successfully.

set -euo pipefail

QX_E2E_PIDS=()
QX_E2E_TMP=""

qx_log() { echo "e2e: $*" >&2; }
qx_fail() { echo "e2e: FAIL: $*" >&2; exit 1; }
qx_skip() { echo "e2e: SKIP: $*" >&2; exit 0; }

qx_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || qx_skip "$tool is not installed"
  done
}

qx_cleanup() {
  local pid
  # Stop what we started, newest first, each by its own id.
  for ((i = ${#QX_E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${QX_E2E_PIDS[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  QX_E2E_PIDS=()
  [ -n "$QX_E2E_TMP" ] && [ -z "${QX_E2E_KEEP:-}" ] && rm -rf "$QX_E2E_TMP"
  QX_E2E_TMP=""
}

# Runs a command in the background and remembers it for the cleanup; prints nothing.
qx_spawn() {
  "$@" &
  QX_E2E_PIDS+=($!)
}

# The temporary folder of this run (screenshots, logs), removed on exit unless QX_E2E_KEEP is set.
qx_tmp() {
  if [ -z "$QX_E2E_TMP" ]; then
    QX_E2E_TMP=$(mktemp -d /tmp/qx-e2e.XXXXXX)
    [ -n "${QX_E2E_KEEP:-}" ] && qx_log "files kept in $QX_E2E_TMP"
  fi
  echo "$QX_E2E_TMP"
}

# Retries "$@" every 0.1 s until it succeeds or the seconds in QX_WAIT (default 15) pass.
qx_wait_for() {
  local tries=$(( ${QX_WAIT:-15} * 10 ))
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -le 0 ] && return 1
    sleep 0.1
  done
}

# A map request sent while the manager is still starting can be lost: the manager
# is ready once a probe window gets a WM_STATE. Needs xclock (x11-apps); without
# it a second's grace stands in.
qx_wait_for_manager() {
  if ! command -v xclock >/dev/null 2>&1; then
    sleep 1
    return 0
  fi
  local attempt pid
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    xclock -geometry 10x10+0+0 -name qxprobe >/dev/null 2>&1 &
    pid=$!
    if QX_WAIT=2 qx_wait_for qx_probe_managed; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  return 1
}

qx_probe_managed() {
  local id
  id=$(xdotool search --name '^qxprobe$' 2>/dev/null | head -n 1)
  [ -n "$id" ] && xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state'
}

qx_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts Xvfb on a free display number (and openbox unless QX_NO_WM is set), exports DISPLAY.
qx_e2e_start() {
  local geometry=${1:-1024x768x24}
  qx_need Xvfb xdotool xprop import
  trap qx_cleanup EXIT
  trap 'exit 130' INT TERM
  qx_tmp >/dev/null  # made here, not in a subshell, so every helper shares it
  local n
  for ((n = 100 + $$ % 300; n < 700; n++)); do
    [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] && continue
    qx_spawn Xvfb ":$n" -screen 0 "$geometry" -nolisten tcp -noreset >"$QX_E2E_TMP/xvfb.log" 2>&1
    if qx_wait_for test -S "/tmp/.X11-unix/X${n}"; then
      export DISPLAY=":$n"
      break
    fi
    qx_cleanup
    trap qx_cleanup EXIT
    qx_tmp >/dev/null
  done
  [ -n "${DISPLAY:-}" ] && [ "$DISPLAY" = ":$n" ] || qx_fail "Xvfb did not start"
  qx_wait_for xprop -root -len 0 || qx_fail "Xvfb does not answer on $DISPLAY"
  if [ -z "${QX_NO_WM:-}" ]; then
    qx_need openbox
    qx_spawn openbox --sm-disable >"$QX_E2E_TMP/openbox.log" 2>&1
    qx_wait_for qx_wm_running || qx_fail "openbox did not start"
    qx_wait_for_manager || qx_fail "openbox manages no windows"
  fi
  qx_log "display $DISPLAY ready"
}

# The id of the first visible window whose title is exactly $1 (waits up to QX_WAIT seconds).
qx_find_window() {
  local name=$1 id=""
  local tries=$(( ${QX_WAIT:-15} * 10 ))
  while [ "$tries" -gt 0 ]; do
    id=$(xdotool search --onlyvisible --name "^$(qx_regex_quote "$name")\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    tries=$((tries - 1))
    sleep 0.1
  done
  return 1
}

qx_regex_quote() { printf '%s' "$1" | sed 's/[][\.*^$(){}?+|/]/\\&/g'; }

# Screen geometry of a window: "X Y W H".
qx_window_geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

qx_convert() {
  if [ -x /usr/bin/convert ]; then /usr/bin/convert "$@"; else convert "$@"; fi
}

# Saves the whole screen to $1 (PNG).
qx_screenshot() { import -window root "$1"; }

# The colour of pixel ($2, $3) of image $1 as "#RRGGBB".
qx_pixel() {
  local value
  value=$(qx_convert "$1" -format "%[hex:p{$2,$3}]" info:)
  echo "#${value:0:6}"
}

# Fails unless pixel ($2, $3) of image $1 is colour $4 ("#RRGGBB"), give or take $5 per channel (default 0).
qx_expect_pixel() {
  local actual expected=$4 tolerance=${5:-0} i a e
  actual=$(qx_pixel "$1" "$2" "$3")
  for i in 1 3 5; do
    a=$((16#${actual:i:2}))
    e=$((16#${expected:i:2}))
    if [ $((a > e ? a - e : e - a)) -gt "$tolerance" ]; then
      qx_fail "pixel ($2,$3) of $1 is $actual, expected $expected"
    fi
  done
}

# Sends the window manager's close to window $1 and waits up to ten seconds for
# process $2 (a child of this shell) to end. Succeeds when it ended with status
# 0; otherwise fails with the reason in QX_CLOSE_ERROR.
QX_CLOSE_ERROR=""
qx_close_window() {
  local win=$1 pid=$2 status=0
  QX_CLOSE_ERROR=""
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  xdotool key alt+F4
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    QX_CLOSE_ERROR="did not end after the close request"
    return 1
  fi
  wait "$pid" || status=$?
  if [ "$status" != 0 ]; then
    QX_CLOSE_ERROR="exited with status $status"
    return 1
  fi
}

# Starts the compositing manager xcompmgr on the test display and waits until it owns
# _NET_WM_CM_S0; qx_stop_compositor stops it again (it is also stopped on exit).
# Fails when xcompmgr is missing: check with qx_has_compositor first.
QX_COMPOSITOR_PID=""
qx_has_compositor() { command -v xcompmgr >/dev/null 2>&1; }
qx_compositor_running() { xprop -root -len 0 >/dev/null 2>&1 && [ -n "$(qx_cm_owner)" ]; }
qx_cm_owner() {
  # xdpyinfo is not needed: a selection owner shows as the window that xcompmgr maps
  # as its own (named "xcompmgr"); fall back on the process being alive.
  xdotool search --name '^xcompmgr$' 2>/dev/null | head -n 1
}
qx_start_compositor() {
  qx_has_compositor || qx_fail "xcompmgr is not installed"
  xcompmgr >"$(qx_tmp)/xcompmgr.log" 2>&1 &
  QX_COMPOSITOR_PID=$!
  QX_E2E_PIDS+=("$QX_COMPOSITOR_PID")
  qx_wait_for qx_compositor_running || qx_fail "xcompmgr did not start"
}
qx_stop_compositor() {
  [ -n "$QX_COMPOSITOR_PID" ] || return 0
  kill "$QX_COMPOSITOR_PID" 2>/dev/null || true
  wait "$QX_COMPOSITOR_PID" 2>/dev/null || true
  QX_COMPOSITOR_PID=""
  qx_wait_for bash -c '! xdotool search --name "^xcompmgr$" >/dev/null 2>&1' || true
}
