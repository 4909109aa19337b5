# Two commands: `make run` builds the editor and starts it on the bundled
# artwork; `make test` builds everything and runs every test, also under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for
# 20 seconds.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZED ?= build-sanitize

.PHONY: run test build build-all bench fuzz fuzz-long golden clean

run: build
	cd $(BUILD)/work && ../roundedit

# The editor and its tools alone, so that running needs no test libraries.
build:
	@scripts/deps.sh build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUNDEDIT_TESTS=OFF -DROUNDEDIT_BENCH=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-all:
	@scripts/deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUNDEDIT_TESTS=ON -DROUNDEDIT_BENCH=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test: build-all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	fuzz/run.sh 20
	cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DROUNDEDIT_SANITIZE=ON -DROUNDEDIT_TESTS=ON -DROUNDEDIT_BENCH=OFF >/dev/null
	cmake --build $(SANITIZED) -j $(JOBS)
	cd $(SANITIZED) && ctest --output-on-failure -j $(JOBS)

bench: build-all
	$(BUILD)/bench/roundedit_bench

# libFuzzer targets under ASan and UBSan, about 20 s each (build-fuzz/);
# fuzz/run.sh 600 is the longer run.
fuzz:
	fuzz/run.sh

fuzz-long:
	fuzz/run.sh 600

# Rewrites the golden screens of tests/golden after an intended change.
golden: build-all
	ROUNDEDIT_UPDATE_GOLDEN=1 $(BUILD)/tests/roundedit_tests

clean:
	rm -rf $(BUILD) $(SANITIZED) build-fuzz
