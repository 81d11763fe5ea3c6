#!/bin/sh
# expect_status.sh STATUS TEXT COMMAND...: runs COMMAND and passes when it
# exits with STATUS and its output (standard output and error together)
# contains TEXT.
status=$1 text=$2
shift 2
output=$("$@" 2>&1)
actual=$?
printf '%s\n' "$output"
if [ "$actual" -ne "$status" ]; then
    echo "FAIL: exit status $actual, expected $status"
    exit 1
fi
case $output in
    *"$text"*) exit 0 ;;
esac
echo "FAIL: the output does not say \"$text\""
exit 1
