#!/bin/sh
# Usage: run-with-window-manager.sh OPENBOX COMMAND...
# Starts the window manager on the X display of $DISPLAY and runs the command
# once the window manager is ready: openbox runs its start-up command only
# after it has taken over the display and every window already on it, so a
# window the command then shows is managed from the start.
set -eu
openbox=$1
shift
folder=$(mktemp -d)
mkfifo "$folder/ready"
"$openbox" --startup "sh -c 'echo > $folder/ready'" >/dev/null 2>&1 &
read -r _ <"$folder/ready"
rm -rf "$folder"
exec "$@"
