# make run   - install what is missing, build, start Pexolar
# make test  - install what is missing, build, run every test (also under
#              sanitizers), and run each fuzz target briefly
# make bench - build and run the benchmarks
# make package - build a Debian package (build/pexolar_VERSION_amd64.deb)
# make fuzz  - build the fuzz targets with clang
# make fuzz-smoke - build them and run each for a few seconds from fuzz/corpus/
# make web   - the page: the core as WebAssembly and a static site in build-web/site/
# make web-serve - serve that site on 127.0.0.1:8080 (WEB_PORT) with the isolation headers
# make test-web  - the WebAssembly pictures against the native ones, and the page in Chromium
#
# Each build folder is configured once; after that, building re-runs CMake by
# itself whenever a CMakeLists.txt changes. `make clean` starts afresh (also
# after changing CMAKE_FLAGS).

BUILD     ?= build
SAN_BUILD ?= build-sanitize
JOBS      ?= $(shell nproc)
CMAKE_FLAGS ?=
# Ninja sees the whole graph at once and keeps both cores busy; a folder
# configured earlier keeps the generator it was made with.
export CMAKE_GENERATOR ?= Ninja

.PHONY: all deps build run test test-plain sanitize-build test-sanitize test-web bench fuzz fuzz-smoke package clean web web-serve

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPEXOLAR_WERROR=ON $(CMAKE_FLAGS)

# The sanitizer build is clang's, so that the same objects, instrumented for
# coverage too, also make the fuzz targets: one build serves both.
$(SAN_BUILD)/CMakeCache.txt: | deps
	CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPEXOLAR_SANITIZE=ON -DPEXOLAR_BUILD_FUZZ=ON \
	  -DPEXOLAR_BUILD_BENCH=OFF -DPEXOLAR_WERROR=ON $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/pexolar

test: test-plain test-web test-sanitize fuzz-smoke

# The sanitizer build, its tests and fuzz targets included.
sanitize-build: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)

test-plain: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-sanitize: sanitize-build
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt \
	  ctest --output-on-failure -j $(JOBS)

package: build
	cd $(BUILD) && cpack -G DEB

# The browser build: Debian's emscripten from the same CMake, in a folder of
# its own. It compares its pictures with the native build's, so it needs that
# one first. Node runs the WebAssembly tests (without the experimental fetch,
# which stops it loading a module from a file); NODE_PATH lets emscripten's
# optimiser find Debian's node modules.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8080
WEB_ENV   := NODE_PATH=/usr/share/nodejs

$(WEB_BUILD)/CMakeCache.txt: | deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DPEXOLAR_WERROR=ON \
	  -DPEXOLAR_BUILD_GUI=OFF -DPEXOLAR_BUILD_BENCH=OFF \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
	  -DPEXOLAR_NATIVE_PASS_HASHES=$(abspath $(BUILD))/pexolar_pass_hashes

# The threaded module, for pages served with the isolation headers, is a
# build of its own (every object is compiled for shared memory); it adds its
# files to the plain build's site.
$(WEB_BUILD)-threads/CMakeCache.txt: | deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)-threads -DCMAKE_BUILD_TYPE=Release -DPEXOLAR_WERROR=ON \
	  -DPEXOLAR_BUILD_GUI=OFF -DPEXOLAR_BUILD_BENCH=OFF -DPEXOLAR_BUILD_TESTS=OFF -DPEXOLAR_WEB_THREADS=ON \
	  -DPEXOLAR_WEB_SITE=$(abspath $(WEB_BUILD))/site

web: deps $(WEB_BUILD)/CMakeCache.txt $(WEB_BUILD)-threads/CMakeCache.txt
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	$(WEB_ENV) cmake --build $(WEB_BUILD)-threads -j $(JOBS)

web-serve: web
	web/serve.py $(WEB_BUILD)/site --port $(WEB_PORT)

web/node_modules/.package-lock.json: web/package-lock.json | deps
	cd web && npm ci --no-audit --no-fund

test-web: build web web/node_modules/.package-lock.json
	cd $(WEB_BUILD) && ctest --output-on-failure
	cd web && PEXOLAR_SITE=$(abspath $(WEB_BUILD))/site PEXOLAR_RENDER=$(abspath $(BUILD))/pexolar-render \
	  node --test tests/

bench: build
	$(BUILD)/pexolar_bench
	$(BUILD)/pexolar_window_bench

# `make fuzz` builds the fuzz targets optimised, for long runs, in a folder
# of their own; `make test` runs briefly the sanitizer build's, which it has
# built anyway.
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS := text_to_integer param_file picture_params
FUZZ_SECONDS ?= 10

$(FUZZ_BUILD)/CMakeCache.txt: | deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEXOLAR_BUILD_FUZZ=ON \
	  -DPEXOLAR_BUILD_GUI=OFF -DPEXOLAR_BUILD_TESTS=OFF -DPEXOLAR_BUILD_BENCH=OFF -DPEXOLAR_WERROR=ON

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))

# Each target starts from the seeds in fuzz/corpus/; what it finds on the way
# goes to the build folder, so the seeds stay as they are.
fuzz-smoke: sanitize-build
	@for target in $(FUZZ_TARGETS); do \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(SAN_BUILD)/corpus/$$target && \
	  $(SAN_BUILD)/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 \
	    -print_final_stats=1 -artifact_prefix=$(SAN_BUILD)/ \
	    $(SAN_BUILD)/corpus/$$target fuzz/corpus/$$target 2>$(SAN_BUILD)/$$target.log \
	  || { tail -n 40 $(SAN_BUILD)/$$target.log; exit 1; }; \
	done

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WEB_BUILD)-threads
