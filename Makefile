# make run  : install missing Debian packages, build, start the window
# make test : the same set-up, then every test (also in an ASan + UBSan build,
#             a Release build, a build without Qt and one on the software
#             numeric backend)
# The configurations are the presets of CMakePresets.json; our own builds add -Werror.
BUILD         ?= build
ASAN_BUILD    ?= build-asan
RELEASE_BUILD ?= build-release
CORE_BUILD    ?= build-core
SOFTWARE_BUILD ?= build-software
WERROR        := -DROTAVIX_WERROR=ON
JOBS       ?= $(shell nproc)

PACKAGES = cmake g++ make pkg-config libgtest-dev libbenchmark-dev \
           qt6-base-dev libgl-dev libx11-dev fonts-dejavu-core locales \
           xvfb xauth xdotool xclip x11-utils imagemagick desktop-file-utils \
           clang libclang-rt-14-dev dpkg-dev file libmpfr-dev \
           python3-dev pybind11-dev python3-numpy python3-pytest python3-scipy

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps configure build run test test-asan test-release test-core test-software compare-backends bench bench-scipy package fuzz clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    $(SUDO) apt-get update -qq && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake --preset dev -B $(BUILD) $(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/rotavix

test: build test-asan test-release test-core test-software
	$(MAKE) fuzz FUZZ_SECONDS=30
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE nosan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	cmake --preset asan -B $(ASAN_BUILD) $(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Release as packagers build it, with -Werror: a warning only -O3 raises fails here.
test-release: deps
	cmake --preset release -B $(RELEASE_BUILD) $(WERROR)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	ctest --test-dir $(RELEASE_BUILD) --output-on-failure -j $(JOBS)

# The core, the converter and their tests where Qt cannot be found.
test-core: deps
	cmake --preset core -B $(CORE_BUILD) $(WERROR)
	cmake --build $(CORE_BUILD) -j $(JOBS)
	ctest --test-dir $(CORE_BUILD) --output-on-failure -j $(JOBS)

# The core, the converter and their tests on the software numeric backend, which
# computes the x87 unit's bits with integer arithmetic (and runs no x87
# instruction); its converter must print the x87 build's lines (a million random
# lines of each direction).
test-software: test-core
	cmake --preset software -B $(SOFTWARE_BUILD) $(WERROR) \
	    -DROTAVIX_REFERENCE_CONVERT=$(CURDIR)/$(CORE_BUILD)/bin/rotavix-convert
	cmake --build $(SOFTWARE_BUILD) -j $(JOBS)
	ctest --test-dir $(SOFTWARE_BUILD) --output-on-failure -j $(JOBS)

# Every libFuzzer target for FUZZ_SECONDS each (clang, ASan + UBSan); make test runs 30 s each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROTAVIX_FUZZ=ON -DROTAVIX_GUI=OFF $(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Both backends side by side on COMPARE_LINES random lines of each direction:
# the number of differing lines (make test compares a million).
COMPARE_LINES ?= 100000000
COMPARE_JOBS  ?= 4
compare-backends: test-software
	tests/cli/compare_backends.sh $(CORE_BUILD)/bin/rotavix-convert $(SOFTWARE_BUILD)/bin/rotavix-convert \
	    $(CORE_BUILD)/bin/rotavix-random-lines $(COMPARE_LINES) 7 $(COMPARE_JOBS)

bench: build
	./$(BUILD)/bin/rotavix-bench

# The Python module's array functions beside SciPy's Rotation, 1,000,000 rows.
bench-scipy: build
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 bench/scipy_compare.py $(BUILD)/bin/rotavix-convert

# make package : the .deb packages rotavix (the window and rotavix-convert),
#                rotavix-dev (the C++ library) and python3-rotavix, built by CPack into $(BUILD)/
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(CORE_BUILD) $(SOFTWARE_BUILD) $(FUZZ_BUILD)
