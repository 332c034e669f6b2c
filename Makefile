# Front door of the project. Every target installs what it needs first.
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300
CMAKE_COMMON = -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

# ccache shares results between clones of the tree: paths are taken relative to it.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all bootstrap build run test bench fuzz install clean

all: build

bootstrap:
	@bash scripts/bootstrap

build: bootstrap
	@cmake -S . -B build/release $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQX_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS)

run: build
	@bash scripts/run-main build/release

test: bootstrap
	@cmake -S . -B build/test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_WERROR=ON >/dev/null
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: bootstrap
	@cmake -S . -B build/bench $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DQX_TESTS=OFF -DQX_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target qx_bench
	@FONTCONFIG_FILE=$(CURDIR)/tests/fonts.conf build/bench/bench/qx_bench --benchmark_counters_tabular=true

fuzz: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_TESTS=OFF -DQX_FUZZ=ON >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@bash scripts/run-fuzz build/fuzz $(FUZZ_SECONDS)

install: build
	@cmake --install build/release $(if $(PREFIX),--prefix $(PREFIX))

clean:
	@rm -rf build
