#!/usr/bin/env bash
# Usage errors of "sunvara-story play" are told as the player tells every error: one "error: MESSAGE" line on
# standard output and the exit status 1.
#     play-usage-test.sh SUNVARA_STORY
set -uo pipefail
story=$1
failed=0
check() {
    local expected=$1
    shift
    local output status
    output=$("$story" play "$@" 2>/dev/null)
    status=$?
    if [[ $status != 1 || $output != "error: $expected" ]]; then
        echo "play $*: exit $status, printed \"$output\"; expected exit 1 and \"error: $expected\""
        failed=1
    fi
}
check "The following argument was not expected: --bogus" --bogus
check "--program requires --strings" --program p.bytes
check "--node: 1 required TEXT missing" --node
check "source excludes --program" a.story --program p.bytes --strings s.csv
exit $failed
