# make run  : install missing Debian packages, build, start the window
# make test : the same set-up, then every test (also in an ASan + UBSan build,
#             a Release build, a build without Qt, one on the software
#             numeric backend, the web page and Node command built from it,
#             clang builds, the fuzzers on both backends, and on x86-64 the
#             arm64 build under qemu and the Windows converter and window
#             under Wine)
# make web  : the web page, built into build/web/ and served on 127.0.0.1
# Each build is a workflow of CMakePresets.json (cmake --workflow --preset NAME
# configures, builds and tests it); this file installs packages and orders them.
JOBS ?= $(shell nproc)
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)

PACKAGES = cmake g++ make pkg-config libgtest-dev libbenchmark-dev \
           qt6-base-dev libgl-dev libx11-dev fonts-dejavu-core locales \
           xvfb xauth xdotool xclip x11-utils imagemagick desktop-file-utils \
           clang libclang-rt-14-dev dpkg-dev file libmpfr-dev lintian man-db \
           python3-dev pybind11-dev python3-numpy python3-pytest python3-scipy \
           python3-dask python3-distributed python3-joblib python3-mypy \
           emscripten chromium firefox-esr fonttools python3-brotli

# On x86-64 make test also cross-builds for arm64 (run under qemu-user), the
# converter for Windows and the window on Win32 (run under Wine, the window
# on Xvfb, once under openbox).
ifeq ($(shell uname -m),x86_64)
PACKAGES       += g++-aarch64-linux-gnu qemu-user mingw-w64 wine wine64 openbox
PORT_WORKFLOWS := arm64 windows wine windows-window
endif

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# In make test's order; those that compare with the core build's converter
# (build-core/) come after it.
WORKFLOWS := dev asan release core software web clang clang-software $(PORT_WORKFLOWS)

.PHONY: web web-build web-deps web-tools deps configure build run test $(WORKFLOWS:%=test-%) \
        agree bench bench-web bench-scipy package fuzz clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    $(SUDO) apt-get update -qq && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

# Node and npm are checked as commands: a Node from elsewhere may stand in for
# Debian's nodejs, whose npm package would conflict with it.
web-deps: deps
	@command -v node >/dev/null && command -v npm >/dev/null || { \
	    echo "Installing: nodejs npm"; $(SUDO) apt-get update -qq && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nodejs npm; }

configure: deps
	cmake --preset dev

build: configure
	cmake --build --preset dev

run: build
	./build/bin/rotavix

test: $(WORKFLOWS:%=test-%)
	$(MAKE) fuzz FUZZ_SECONDS=15

$(WORKFLOWS:%=test-%): test-%: deps
	cmake --workflow --preset $*
test-software test-clang-software test-arm64 test-wine: test-core
test-wine: test-windows
# The page's tests run in the software build (its converter is their reference).
test-web: test-software web-build web-tools

# The web page and the Node command: the core on the software backend in
# WebAssembly (Debian's emscripten), assembled in build/web/, which make web
# serves on 127.0.0.1:$(WEB_PORT).
WEB_PORT ?= 8096
web-build: web-deps
	cmake --workflow --preset wasm

web: web-build
	node web/serve.mjs build/web $(WEB_PORT)

# puppeteer-core and axe-core from npm for the browser tests, driving Debian's
# chromium and firefox-esr.
web-tools: web-deps
	mkdir -p build/web-tools
	cp tests/web/package.json tests/web/package-lock.json build/web-tools/
	cd build/web-tools && npm ci --no-audit --no-fund --silent

# The four libFuzzer targets on both backends (clang, ASan + UBSan), FUZZ_SECONDS
# each; make test runs 15 s each.
export FUZZ_SECONDS ?= 600
fuzz: deps
	cmake --workflow --preset fuzz
	cmake --workflow --preset fuzz-software

# Both backends side by side: the angle grid and AGREE_LINES random lines of
# each direction through the x87 build's and the software build's converter,
# at most 4 programs at once; every differing line and their count (goal 0).
# make test compares a million of each.
AGREE_LINES ?= 100000000
AGREE_SEED  ?= 7
agree: deps
	cmake --preset core
	cmake --build --preset core --target rotavix-convert rotavix-random-lines
	cmake --preset software
	cmake --build --preset software --target rotavix-convert
	python3 bench/agree.py build-core/bin/rotavix-convert build-software/bin/rotavix-convert \
	    build-core/bin/rotavix-random-lines --lines $(AGREE_LINES) --seed $(AGREE_SEED) --processes 4

bench: build
	./build/bin/rotavix-bench

# The batch panel on a 2,000,000-line file, on every core and with ?workers=1:
# the speed of each and their ratio, the longest main-thread task, the peak
# memory, and the page's time to interactive (see docs/web.md).
BENCH_LINES ?= 2000000
bench-web: test-web
	node bench/web_batch_bench.mjs build/web build/web-tools build-software/bin/rotavix-convert \
	    build-software/bin/rotavix-random-lines $(BENCH_LINES)

# The Python module's array functions beside SciPy's Rotation, 1,000,000 rows.
bench-scipy: build
	PYTHONPATH=build/python /usr/bin/python3 bench/scipy_compare.py build/bin/rotavix-convert

# make package : the .deb packages rotavix (the window and rotavix-convert),
#                librotavix1 (the shared library), librotavix-dev (headers, archive,
#                CMake and pkg-config files) and python3-rotavix, built by CPack into build/
package: build
	cd build && cpack -G DEB

clean:
	rm -rf build build-asan build-release build-core build-software build-wasm build-clang build-clang-software \
	    build-arm64 build-windows build-wine build-windows-window build-fuzz build-fuzz-software
