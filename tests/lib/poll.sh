# Waiting in the shell tests: sourced by the end-to-end and install scripts.
# The script that sources it defines alive(), true while the program under
# test runs.

now_ms() { date +%s%3N; }

# poll TIMEOUT_MS COMMAND...: runs COMMAND until it succeeds, the time is up or
# the program has ended.
poll() {
    local deadline=$(($(now_ms) + $1))
    shift
    while :; do
        "$@" && return 0
        alive || return 1
        [ "$(now_ms)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}
