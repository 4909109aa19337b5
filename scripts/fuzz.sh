#!/usr/bin/env bash
# The open-ended search for faults: each fuzz target for SECONDS (600 if not
# given) from a new random seed, its corpus growing in build-fuzz/corpus/.
# The test command runs the fixed, seeded search instead (fuzz/run.sh), so
# that it gives every machine the same answer; what this one finds goes
# into the kept inputs (fuzz/README.md says where), and from then on the
# fixed search replays it everywhere.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
exec "$(cd "$(dirname "$0")/.." && pwd)/fuzz/run.sh" --hunt "${1:-600}"
