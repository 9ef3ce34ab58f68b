#!/usr/bin/env bash
# Runs a command on an X server of its own, with no window manager, and answers with its status:
#   under-x.sh COMMAND [ARGUMENT...]
# Xvfb picks a free display itself, so this runs safely beside the end-to-end tests (xvfb-run -a
# can pick a number another server is about to take).
source "$(dirname "$0")/desktop.sh"
start_desktop none
"$@"
