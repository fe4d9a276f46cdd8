# make run  : install what is missing, build, start the game (ARGS="--log" passes flags)
# make test : install what is missing, build every tree, run the whole test suite
# make bench: build the optimised tree and run the benchmarks
# make fuzz-long: build the fuzz tree and run every fuzz target for 10 minutes (FUZZ_SECONDS,
#   FUZZ_PARALLEL=4 at once); what they find stays in build/fuzz/long/
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ARGS ?=

.PHONY: run test bench deps build build-san build-fuzz fuzz-long format

deps:
	@bash scripts/deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIPSAW_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

build-fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIPSAW_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)
	cmake --build build/fuzz -j $(JOBS)

build-san: deps
	cmake -S . -B build/san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIPSAW_SANITIZE=ON \
	  -DPIPSAW_BENCH=OFF -DPIPSAW_FUZZ_DIR=$(CURDIR)/build/fuzz $(CMAKE_FLAGS)
	cmake --build build/san -j $(JOBS)

run: build
	build/bin/pipsaw $(ARGS)

test: build build-fuzz build-san
	ctest --test-dir build/san --output-on-failure -j $(JOBS) --timeout 600

bench: build
	bash bench/run.sh

fuzz-long: build-fuzz
	bash scripts/fuzz-long.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
