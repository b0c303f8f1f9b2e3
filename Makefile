# vell: `make run` starts the editor, `make test` runs every test, `make bench`
# runs the benchmarks.
# All first install what is missing (scripts/deps.sh) and build into build/.

BUILD   ?= build
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test test-sanitize fuzz fuzz-deep bench install screenshot clean

all: build

deps:
	@./scripts/deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vell

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Everything built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (and the fuzz targets, which share the
# build), then every test run there.
SAN_BUILD ?= build-sanitize
SAN_ENV   := ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:check_initialization_order=1 \
             UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
$(SAN_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELL_FUZZ=ON

test-sanitize: $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	$(SAN_ENV) ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (findings in $(SAN_BUILD)/fuzz/).
FUZZ_SECONDS ?= 60
fuzz: $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	$(SAN_ENV) ./scripts/fuzz.sh $(SAN_BUILD) $(FUZZ_SECONDS)

# Depth runs: the fuzz targets built without the sanitizers (several
# times faster), FUZZ_PROCS processes each for FUZZ_SECONDS per target,
# then each corpus replayed under the sanitizers (see README).
DEEP_BUILD ?= build-fuzz
FUZZ_PROCS ?= 4
$(DEEP_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(DEEP_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELL_FUZZ=ON \
	  -DVELL_FUZZ_NO_SANITIZERS=ON -DVELL_TESTS=OFF
fuzz-deep: $(DEEP_BUILD)/build.ninja $(SAN_BUILD)/build.ninja
	cmake --build $(DEEP_BUILD) -j $(JOBS)
	cmake --build $(SAN_BUILD) -j $(JOBS) --target keys_fuzzer command_fuzzer decoder_fuzzer journal_fuzzer
	$(SAN_ENV) ./scripts/fuzz_deep.sh $(DEEP_BUILD) $(SAN_BUILD) $(FUZZ_SECONDS) $(FUZZ_PROCS)

# All benchmarks, built in their own directory with the same build type as
# build/, then one table of the results and the targets (see README).
BENCH_BUILD ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELL_BENCH=ON -DVELL_TESTS=OFF >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vell vell_bench_micro vell_bench_e2e vell_bench_report
	@echo "vell: micro-benchmarks (log in $(BENCH_BUILD)/micro.log)..."
	@./$(BENCH_BUILD)/bench/vell_bench_micro --benchmark_enable_random_interleaving=true \
	  --benchmark_out=$(BENCH_BUILD)/micro.tsv >$(BENCH_BUILD)/micro.log 2>&1 \
	  || { tail -n 20 $(BENCH_BUILD)/micro.log; exit 1; }
	@echo "vell: end-to-end runs in a pseudo-terminal (log in $(BENCH_BUILD)/e2e.log)..."
	@./$(BENCH_BUILD)/bench/vell_bench_e2e >$(BENCH_BUILD)/e2e.tsv 2>$(BENCH_BUILD)/e2e.log \
	  || { cat $(BENCH_BUILD)/e2e.log; exit 1; }
	@echo
	@./$(BENCH_BUILD)/bench/vell_bench_report $(BENCH_BUILD)/micro.tsv $(BENCH_BUILD)/e2e.tsv

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A picture of the editor for the README: the keys typed before it is
# taken are in the notation "ihello<esc>" (<name> a named key, <lt> "<").
SCREENSHOT_KEYS ?= ivell: a modal text editor<enter>counts, operators and motions<enter>registers, put and colon commands<enter>press : then q and enter to quit<esc>gg0wwvjje
SCREENSHOT_SIZE ?= 64x10
screenshot: configure
	cmake --build $(BUILD) -j $(JOBS) --target vell vell_screenshot
	./$(BUILD)/tests/e2e/vell_screenshot --size $(SCREENSHOT_SIZE) --keys '$(SCREENSHOT_KEYS)' --output doc/screenshot.svg

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(SAN_BUILD) $(DEEP_BUILD)
