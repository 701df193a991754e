# Wall and CPU time of the stages of a run, sourced by the test scripts.
#
#   stage_begin <name>; ...; stage_end
#   stage <name> <command...>
#
# A stage's line gives its wall time, the CPU time (user + system) of the
# processes it ran and waited for, and the load average at its start. It is
# printed when the stage ends and, with KELO_STAGE_TIMES naming a file,
# appended there, so that scripts/test.sh lists every stage of the run at its
# end, those of the scripts it calls included. A stage the script leaves on
# an error (set -e) is recorded by stage_end from the script's exit trap.
# `stage` returns the command's status; its command runs where set -e is off,
# so it is a single command (a script is one, with its own set -e).

_stage_name=""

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

stage_begin() {
  _stage_name=$1
  read -r _stage_load _ </proc/loadavg || _stage_load=?
  _stage_wall0=$(_stage_now_ms)
  _stage_children_ms
  _stage_cpu0=$_stage_cpu
}

# stage_end [status]: records the open stage, if any.
stage_end() {
  local status=${1:-0}
  [ -n "$_stage_name" ] || return 0
  _stage_children_ms
  local wall=$(($(_stage_now_ms) - _stage_wall0)) cpu=$((_stage_cpu - _stage_cpu0)) line
  line=$(printf '%-24s %8s s wall %8s s CPU   load %s' "$_stage_name" "$(_stage_seconds "$wall")" \
    "$(_stage_seconds "$cpu")" "$_stage_load")
  ((status == 0)) || line+="   (failed: $status)"
  _stage_name=""
  echo "=== $line"
  if [ -n "${KELO_STAGE_TIMES:-}" ]; then
    echo "$line" >>"$KELO_STAGE_TIMES"
  fi
}

stage() {
  local status=0
  stage_begin "$1"
  shift
  "$@" || status=$?
  stage_end "$status"
  return "$status"
}

# A stage still open when the script exits (set -e) ends with its status.
trap 'stage_end $?' EXIT
