# shellcheck shell=bash
# The stages of a run that goes on past a failure, as scripts/test runs them.
# Source it: . "$here/scripts/lib/stage.sh"; then print_summary at the end,
# and exit "$failed".

summary=()
# shellcheck disable=SC2034 # read by the script that sources this
failed=0

# stage NAME COMMAND [ARG ...]: runs one stage and records how it went. A
# failing step fails the stage at once: the command runs in a subshell of
# its own with errexit on, which bash would turn off for the whole command
# were its status tested (by || or if). So the stage cannot change the
# caller's variables, nor wait for the caller's background jobs.
stage() {
    local name=$1
    shift
    printf '\n==== %s ====\n' "$name"
    local start=$SECONDS status=0
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    set -e
    local took=$((SECONDS - start))
    local result=passed
    if [ "$status" -ne 0 ]; then
        result="FAILED ($status)"
        # shellcheck disable=SC2034
        failed=1
    fi
    summary+=("$(printf '%-20s %-14s %3d:%02d' "$name" "$result" $((took / 60)) $((took % 60)))")
}

print_summary() {
    printf '\n==== summary ====\n'
    printf '%s\n' "${summary[@]}"
}

# background LOG COMMAND [ARG ...]: starts COMMAND at the lowest priority, in
# a session of its own, its output into LOG; its process id is then in
# $background_pid. A stage joins it with joined.
background() {
    local log=$1
    shift
    rm -f "$log.status"
    # A session of its own makes a scheduling group of its own where the
    # kernel groups by session (Debian's default): nice alone then ranks the
    # command only within that group, and the group still takes its equal
    # share of the processors from the stages. The group's own nice ranks it.
    # shellcheck disable=SC2016 # expanded by the inner shell
    setsid bash -c '{ echo 19 >/proc/self/autogroup; } 2>/dev/null || true
                    nice -n 19 "${@:2}"; echo "$?" >"$1"' background "$log.status" "$@" \
        >"$log" 2>&1 </dev/null &
    # shellcheck disable=SC2034 # read by the script that sources this
    background_pid=$!
}

# joined PID LOG: waits for the command that background started to end and
# returns its status. A stage's subshell cannot wait for its parent's
# children: it watches for the end, and reads the status that was left.
joined() {
    tail --pid="$1" -f /dev/null
    local status
    status=$(cat "$2.status" 2>/dev/null || echo 1)
    return "$status"
}
