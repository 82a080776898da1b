# The two commands of the README, plus the benchmarks.
#   make run    sets up, builds and starts the application
#   make test   sets up, builds and runs every test
#   make bench  sets up, builds (optimised) and runs the benchmarks
#   make windows  builds the Windows program and its setup program, and tries them under wine
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
JOBS ?= $(shell nproc)
# Both builds compile with clang when it is there (the bootstrap installs it): with its precompiled
# headers the test build takes about half the time GCC takes, and the optimised one two thirds.
COMPILERS = $$(command -v clang++ >/dev/null && echo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

.PHONY: run test bench windows setup build clean

setup:
	@bash scripts/bootstrap.sh

$(BUILD_DIR)/build.ninja:
	@bash scripts/bootstrap.sh
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAV_BUILD_TESTS=ON $(COMPILERS)

build: setup $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/host/orbanel

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAV_BUILD_TESTS=OFF -DTAV_BUILD_BENCH=ON $(COMPILERS)
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build $(BENCH_DIR) -j $(JOBS) --target run_benchmarks

windows:
	@bash scripts/windows/build.sh

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) build-windows
