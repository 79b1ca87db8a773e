# Timing of the named stages of a run (sourced by scripts/setup, scripts/test and .ci/run).
# With PORTOLAN_STAGE_LOG set, each stage appends "name<TAB>seconds<TAB>ok|failed" to that file;
# PORTOLAN_STAGE_PREFIX (e.g. "sanitizer ") names which run a stage belongs to.

# stage NAME COMMAND...: runs the command and records how long it took.
stage() {
  local name="$1"
  shift
  local start=$SECONDS rc=0
  "$@" || rc=$?
  if [ -n "${PORTOLAN_STAGE_LOG:-}" ]; then
    printf '%s\t%d\t%s\n' "${PORTOLAN_STAGE_PREFIX:-}$name" $((SECONDS - start)) \
      "$([ "$rc" -eq 0 ] && echo ok || echo failed)" >>"$PORTOLAN_STAGE_LOG"
  fi
  return "$rc"
}

# stage_report FILE: the table of stages with minutes and seconds, and the total.
stage_report() {
  [ -s "$1" ] || return 0
  awk -F'\t' '
    { t += $2; printf "  %-28s %3d:%02d  %s\n", $1, $2 / 60, $2 % 60, $3 }
    END { printf "  %-28s %3d:%02d\n", "total", t / 60, t % 60 }' "$1"
}
