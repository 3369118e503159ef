# shellcheck shell=bash disable=SC2034  # sourced: the checks and the GUI scripts read these
# A check's findings, shared by the checkers and the GUI test scripts:
# fault and note collect them, verdict prints the notes, then the faults as
# FAIL lines and exits 1, or prints PASS.

faults=() notes=()
fault() { faults+=("$*"); }
note() { notes+=("$*"); }

verdict() {
    [ ${#notes[@]} -gt 0 ] && printf 'note: %s\n' "${notes[@]}"
    if [ ${#faults[@]} -gt 0 ]; then
        printf 'FAIL: %s\n' "${faults[@]}"
        exit 1
    fi
    echo PASS
}
