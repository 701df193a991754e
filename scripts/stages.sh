# Wall and CPU time of the stages of a run, sourced by the test scripts.
#
#   stage <name> <command...>
#
# runs the command and prints its wall time, the CPU time (user + system) of
# the processes it ran and the load average at its start; with
# KELO_STAGE_TIMES naming a file, the same line is appended there, so that
# scripts/test.sh can list every stage of the run at its end, those of the
# scripts it calls included. The status is the command's.

# A stage's command runs where errexit is off (the status is kept): stages
# are single commands, and a script runs as one with its own set -e.

# Milliseconds of "<minutes>m<seconds>s" (decimal point or comma).
_stage_ms() {
  local minutes=${1%%m*} seconds=${1#*m}
  seconds=${seconds%s}
  seconds=${seconds/,/.}
  local whole=${seconds%%.*} fraction=${seconds#*.}000
  echo $((10#$minutes * 60000 + 10#$whole * 1000 + 10#${fraction:0:3}))
}

# CPU milliseconds (user + system) of the children this shell waited for,
# into _stage_cpu. The builtin `times` is the way to them that does not fork
# (a forked shell, a command substitution too, starts from zero), so its
# output goes through a file.
_stage_children_ms() {
  local scratch=${TMPDIR:-/tmp}/kelo-stage-times.$$ self user system
  times >"$scratch"
  { read -r self; read -r user system; } <"$scratch"
  rm -f "$scratch"
  _stage_cpu=$(($(_stage_ms "$user") + $(_stage_ms "$system")))
}

_stage_now_ms() {
  local now=${EPOCHREALTIME:-}
  if [ -n "$now" ]; then
    now=${now/,/.}
    echo $((10#${now%%.*} * 1000 + 10#${now#*.} / 1000))
  else
    echo $(($(date +%s%N) / 1000000))
  fi
}

_stage_seconds() { printf '%d.%d' $(($1 / 1000)) $((($1 % 1000) / 100)); }

stage() {
  local name=$1
  shift
  local load wall0 cpu0 status=0
  read -r load _ </proc/loadavg || load=?
  wall0=$(_stage_now_ms)
  _stage_children_ms
  cpu0=$_stage_cpu
  "$@" || status=$?
  _stage_children_ms
  local wall=$(($(_stage_now_ms) - wall0)) cpu=$((_stage_cpu - cpu0))
  local line
  line=$(printf '%-22s %8s s wall %8s s CPU   load %s%s' "$name" "$(_stage_seconds "$wall")" \
    "$(_stage_seconds "$cpu")" "$load" "$( ((status == 0)) || echo "   (failed: $status)")")
  echo "=== $line"
  if [ -n "${KELO_STAGE_TIMES:-}" ]; then
    echo "$line" >>"$KELO_STAGE_TIMES"
  fi
  return "$status"
}
