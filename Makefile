# A developer's shortcuts to the scripts the README gives: `make run` is
# `bash scripts/run.sh`, `make test` is `bash scripts/test.sh`. Rounds live
# in rounds/, which no target touches.
JOBS ?= $(shell nproc)
export JOBS
BUILD ?= build
SANITIZED ?= build-sanitize

.PHONY: run test build build-all bench valgrind fuzz fuzz-long golden package clean

run:
	bash scripts/run.sh

test:
	bash scripts/test.sh

# The editor and its tools alone, so that running needs no test libraries.
build:
	bash scripts/build.sh editor

build-all:
	bash scripts/build.sh all

bench: build-all
	$(BUILD)/bench/roundedit_bench

# Every end-to-end run of the editor under Valgrind memcheck.
valgrind: build-all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L valgrind

# libFuzzer targets under ASan and UBSan (build-fuzz/): the kept inputs and
# inputs made from them by seeded mutations, as the test command runs them;
# fuzz-long is the
# open-ended search, ten minutes a target from a new seed.
fuzz:
	fuzz/run.sh

fuzz-long:
	scripts/fuzz.sh 600

# Rewrites the golden screens of tests/golden, and the README's sheet
# docs/sheet.png, after an intended change.
golden: build-all
	ROUNDEDIT_UPDATE_GOLDEN=1 $(BUILD)/tests/roundedit_tests
	ROUNDEDIT_UPDATE_GOLDEN=1 bash tests/readme_sheet.sh $(BUILD)/roundedit $(BUILD)/work

# The Debian package, in build/.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SANITIZED) build-fuzz
