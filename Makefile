# make run   - install what is missing, build, start Pexolar
# make test  - install what is missing, build, run every test (also under
#              sanitizers), and run each fuzz target briefly
# make bench - build and run the benchmarks
# make fuzz  - build the fuzz targets with clang
# make fuzz-smoke - build them and run each for a few seconds from fuzz/corpus/
#
# Each build folder is configured once; after that, building re-runs CMake by
# itself whenever a CMakeLists.txt changes. `make clean` starts afresh (also
# after changing CMAKE_FLAGS).

BUILD     ?= build
SAN_BUILD ?= build-sanitize
JOBS      ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-plain test-sanitize bench fuzz fuzz-smoke clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPEXOLAR_WERROR=ON $(CMAKE_FLAGS)

$(SAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPEXOLAR_SANITIZE=ON -DPEXOLAR_BUILD_BENCH=OFF -DPEXOLAR_WERROR=ON $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/pexolar

test: test-plain test-sanitize fuzz-smoke

test-plain: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-sanitize: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/pexolar_bench
	$(BUILD)/pexolar_window_bench

FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS := text_to_integer param_file
FUZZ_SECONDS ?= 10

$(FUZZ_BUILD)/CMakeCache.txt: | deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEXOLAR_BUILD_FUZZ=ON \
	  -DPEXOLAR_BUILD_GUI=OFF -DPEXOLAR_BUILD_TESTS=OFF -DPEXOLAR_BUILD_BENCH=OFF -DPEXOLAR_WERROR=ON

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))

# Each target starts from the seeds in fuzz/corpus/; what it finds on the way
# goes to the build folder, so the seeds stay as they are.
fuzz-smoke: fuzz
	@for target in $(FUZZ_TARGETS); do \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target && \
	  $(FUZZ_BUILD)/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ \
	    $(FUZZ_BUILD)/corpus/$$target fuzz/corpus/$$target 2>$(FUZZ_BUILD)/$$target.log \
	  || { tail -n 40 $(FUZZ_BUILD)/$$target.log; exit 1; }; \
	done

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
