# The commands of README.md: `make run`, `make test` and `make bench`. Each installs missing packages
# first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifneq ($(shell command -v ccache 2>/dev/null),)
CMAKE_FLAGS += -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
endif
ifeq ($(CI),true)
CMAKE_FLAGS += -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
endif

.PHONY: setup configure build test run bench clean

setup:
	@bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Builds only what the app runs with (the app, the daemon and the command-line tool), not the tests.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target Pivra pivra
	$(BUILD_DIR)/daemon/Pivra

# Benchmarks against tmux and the bare pseudo-terminal, in a Release build of their own (never part
# of `make test`). BENCH_ARGS passes options to the driver, e.g. BENCH_ARGS="echo --echo-trips 500".
BENCH_DIR ?= build-bench
BENCH_ARGS ?=
bench: setup
	@bash scripts/setup-bench
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPIVRA_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	$(BENCH_DIR)/bench/pivra_bench $(BENCH_ARGS) --out $(BENCH_DIR)/bench/results.md
	$(BENCH_DIR)/bench/pivra_syntax_bench --out $(BENCH_DIR)/bench/syntax.md
	$(BENCH_DIR)/bench/pivra_patch_bench --out $(BENCH_DIR)/bench/patch.md
	$(BENCH_DIR)/bench/pivra_bench_terminal --out $(BENCH_DIR)/bench/terminal.md
	$(BENCH_DIR)/bench/pivra_review_bench --out $(BENCH_DIR)/bench/review.md
	$(BENCH_DIR)/bench/pivra_sidebar_bench --out $(BENCH_DIR)/bench/sidebar.md
	$(BENCH_DIR)/bench/pivra_bigdiff_bench --out $(BENCH_DIR)/bench/bigdiff.md
	$(BENCH_DIR)/bench/pivra_fetch_bench --out $(BENCH_DIR)/bench/fetch.md

clean:
	rm -rf $(BUILD_DIR)
