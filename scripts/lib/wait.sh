# shellcheck shell=bash
# Waiting, as every script of the project does it: against a deadline, never
# without a limit. Source it: . "$here/scripts/lib/wait.sh"

# wait_until SECONDS COMMAND [ARG ...]: runs COMMAND every tenth of a second
# until it succeeds; fails once SECONDS have passed without.
wait_until() {
    local limit=$1
    shift
    # Microseconds since the epoch, whatever the locale's decimal point.
    local deadline=$((${EPOCHREALTIME/[.,]/} + limit * 1000000))
    until "$@"; do
        [ "${EPOCHREALTIME/[.,]/}" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# within SECONDS COMMAND [ARG ...]: runs COMMAND and returns its status; one
# still running after SECONDS is stopped (TERM, KILL 10 s later), said so on
# standard error, and the status is that of timeout(1), 124 or 137.
within() {
    local limit=$1 status=0
    shift
    timeout --kill-after=10 "$limit" "$@" || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "${0##*/}: \"$*\" did not finish within $limit s" >&2
    fi
    return "$status"
}

# ended PID: whether the process PID has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }

# stop_process PID: ends a process that this shell started (TERM, KILL 10 s later) and
# collects it. One that has ended already is no failure.
stop_process() {
    kill "$1" 2>/dev/null || true
    wait_until 10 ended "$1" || kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
