# make run  : install missing Debian packages, build, start the window
# make test : the same set-up, then every test (also in an ASan + UBSan build,
#             a Release build, a build without Qt, one on the software
#             numeric backend, the web page and Node command built from it,
#             clang builds, and on x86-64 the arm64 build under qemu and the
#             Windows converter under Wine)
# make web  : the web page, built into build/web/ and served on 127.0.0.1
# The configurations are the presets of CMakePresets.json; our own builds add -Werror.
BUILD         ?= build
ASAN_BUILD    ?= build-asan
RELEASE_BUILD ?= build-release
CORE_BUILD    ?= build-core
SOFTWARE_BUILD ?= build-software
CLANG_BUILD   ?= build-clang
CLANG_SOFTWARE_BUILD ?= build-clang-software
ARM64_BUILD   ?= build-arm64
WINDOWS_BUILD ?= build-windows
WINE_BUILD    ?= build-wine
WERROR        := -DROTAVIX_WERROR=ON
JOBS       ?= $(shell nproc)

PACKAGES = cmake g++ make pkg-config libgtest-dev libbenchmark-dev \
           qt6-base-dev libgl-dev libx11-dev fonts-dejavu-core locales \
           xvfb xauth xdotool xclip x11-utils imagemagick desktop-file-utils \
           clang libclang-rt-14-dev dpkg-dev file libmpfr-dev \
           python3-dev pybind11-dev python3-numpy python3-pytest python3-scipy \
           emscripten chromium firefox-esr fonttools python3-brotli

# On x86-64 make test also cross-builds for arm64 (run under qemu-user) and
# the converter for Windows (run under Wine).
ifeq ($(shell uname -m),x86_64)
PACKAGES   += g++-aarch64-linux-gnu qemu-user mingw-w64 wine wine64
PORT_TESTS := test-arm64 test-windows
endif

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: web web-build web-deps web-tools test-web deps configure build run test test-asan test-release test-core test-software test-clang test-arm64 test-windows agree bench bench-web bench-scipy package fuzz clean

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
	cmake --preset dev -B $(BUILD) $(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/rotavix

test: build test-asan test-release test-core test-software test-web test-clang $(PORT_TESTS)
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
	ctest --test-dir $(SOFTWARE_BUILD) --output-on-failure -j $(JOBS) -LE web

# The web page and the Node command: the core on the software backend in
# WebAssembly (Debian's emscripten), assembled in $(WEB_DIR).
# make web serves it on 127.0.0.1:$(WEB_PORT).
WASM_BUILD ?= build-wasm
WEB_DIR    ?= $(BUILD)/web
WEB_TOOLS  ?= $(BUILD)/web-tools
WEB_PORT   ?= 8096
# Debian's emscripten finds its Node modules (acorn) in Debian's own folder.
EMENV := NODE_PATH=/usr/share/nodejs
web-build: web-deps
	$(EMENV) emcmake cmake -S . -B $(WASM_BUILD) -DCMAKE_BUILD_TYPE=Release -DROTAVIX_NUMERICS=software \
	    -DROTAVIX_WEB_OUTPUT=$(CURDIR)/$(WEB_DIR) $(WERROR)
	$(EMENV) cmake --build $(WASM_BUILD) -j $(JOBS)

web: web-build
	node web/serve.mjs $(WEB_DIR) $(WEB_PORT)

# puppeteer-core and axe-core from npm for the browser tests, driving Debian's
# chromium and firefox-esr.
web-tools: web-deps
	mkdir -p $(WEB_TOOLS)
	cp tests/web/package.json tests/web/package-lock.json $(WEB_TOOLS)/
	cd $(WEB_TOOLS) && npm ci --no-audit --no-fund --silent

# The page and the Node command against this build's converter on the software
# backend: the converter's end-to-end suites through Node, 100,000 random
# lines of each direction, the page's font, and the page in chromium and
# firefox-esr (keyboard, mouse and touch screen only).
test-web: test-software web-build web-tools
	cmake -B $(SOFTWARE_BUILD) -DROTAVIX_WEB_DIR=$(CURDIR)/$(WEB_DIR) -DROTAVIX_WEB_TOOLS=$(CURDIR)/$(WEB_TOOLS)
	cmake --build $(SOFTWARE_BUILD) -j $(JOBS)
	ctest --test-dir $(SOFTWARE_BUILD) --output-on-failure -j $(JOBS) -L web

# The whole project, window included, built by clang, and all its tests; and
# clang's build of the software backend, compared with the x87 build's lines.
test-clang: test-core
	cmake --preset clang -B $(CLANG_BUILD) $(WERROR)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)
	cmake --preset clang-software -B $(CLANG_SOFTWARE_BUILD) $(WERROR) \
	    -DROTAVIX_REFERENCE_CONVERT=$(CURDIR)/$(CORE_BUILD)/bin/rotavix-convert
	cmake --build $(CLANG_SOFTWARE_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_SOFTWARE_BUILD) --output-on-failure -j $(JOBS)

# The core, the converter and their tests cross-built for arm64 (software
# backend) and run under qemu-user; the converter prints the x87 build's lines.
test-arm64: test-core
	cmake --preset arm64 -B $(ARM64_BUILD) $(WERROR) \
	    -DROTAVIX_REFERENCE_CONVERT=$(CURDIR)/$(CORE_BUILD)/bin/rotavix-convert
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	ctest --test-dir $(ARM64_BUILD) --output-on-failure -j $(JOBS)

# rotavix-convert.exe for Windows (mingw-w64, x87 backend) and the core tests,
# run under Wine; then a build here of the converter's end-to-end tests, which
# run the .exe under Wine and compare its lines with the x87 build's.
test-windows: test-core
	cmake --preset windows -B $(WINDOWS_BUILD) $(WERROR)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS)
	cmake --preset core -B $(WINE_BUILD) $(WERROR) -DROTAVIX_BENCHMARKS=OFF -DROTAVIX_PYTHON=OFF \
	    -DROTAVIX_CONVERTER=$(CURDIR)/$(WINDOWS_BUILD)/bin/rotavix-convert.exe \
	    -DROTAVIX_CONVERTER_LAUNCHER=$(CURDIR)/cmake/toolchains/wine-run.sh \
	    -DROTAVIX_REFERENCE_CONVERT=$(CURDIR)/$(CORE_BUILD)/bin/rotavix-convert
	cmake --build $(WINE_BUILD) -j $(JOBS) --target cli_end_to_end_test
	ctest --test-dir $(WINE_BUILD) --output-on-failure -j $(JOBS)

# Every libFuzzer target for FUZZ_SECONDS each (clang, ASan + UBSan); make test runs 30 s each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROTAVIX_FUZZ=ON -DROTAVIX_GUI=OFF $(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Both backends side by side: the angle grid and AGREE_LINES random lines of
# each direction through the x87 build's and the software build's converter,
# at most 4 programs at once; every differing line and their count (goal 0).
# make test compares a million of each.
AGREE_LINES ?= 100000000
AGREE_SEED  ?= 7
agree: deps
	cmake --preset core -B $(CORE_BUILD) $(WERROR)
	cmake --build $(CORE_BUILD) -j $(JOBS) --target rotavix-convert rotavix-random-lines
	cmake --preset software -B $(SOFTWARE_BUILD) $(WERROR)
	cmake --build $(SOFTWARE_BUILD) -j $(JOBS) --target rotavix-convert
	python3 bench/agree.py $(CORE_BUILD)/bin/rotavix-convert $(SOFTWARE_BUILD)/bin/rotavix-convert \
	    $(CORE_BUILD)/bin/rotavix-random-lines --lines $(AGREE_LINES) --seed $(AGREE_SEED) --processes 4

bench: build
	./$(BUILD)/bin/rotavix-bench

# The batch panel on a 2,000,000-line file, on every core and with ?workers=1:
# the speed of each and their ratio, the longest main-thread task, the peak
# memory, and the page's time to interactive (see docs/web.md).
bench-web: test-web
	node bench/web_batch_bench.mjs $(WEB_DIR) $(WEB_TOOLS) $(SOFTWARE_BUILD)/bin/rotavix-convert \
	    $(SOFTWARE_BUILD)/bin/rotavix-random-lines $(BENCH_LINES)
BENCH_LINES ?= 2000000

# The Python module's array functions beside SciPy's Rotation, 1,000,000 rows.
bench-scipy: build
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 bench/scipy_compare.py $(BUILD)/bin/rotavix-convert

# make package : the .deb packages rotavix (the window and rotavix-convert),
#                rotavix-dev (the C++ library) and python3-rotavix, built by CPack into $(BUILD)/
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(CORE_BUILD) $(SOFTWARE_BUILD) $(FUZZ_BUILD) $(WASM_BUILD) \
	    $(CLANG_BUILD) $(CLANG_SOFTWARE_BUILD) $(ARM64_BUILD) $(WINDOWS_BUILD) $(WINE_BUILD)
