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
