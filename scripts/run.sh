#!/usr/bin/env bash
# The README's first command: builds the editor and starts it in rounds/ at
# the top of the checkout (git ignores it and no clean removes it), where
# the rounds you save land. The editor is installed into build/stage first
# and finds the bundled pictures in its data folder there; picture files of
# your own in rounds/ win. Arguments and the environment go on to the editor:
#   bash scripts/run.sh                 the empty round, as "round.1"
#   bash scripts/run.sh castle.1        opens rounds/castle.1 (or starts it)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh" editor
cmake --install "$top/build" --prefix "$top/build/stage" >/dev/null
mkdir -p "$top/rounds"
cd "$top/rounds"
exec "$top/build/stage/bin/roundedit" "$@"
