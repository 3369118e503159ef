# Two builds of the same sources, build/64/pelvorn and build/32/pelvorn, and
# the targets that set up, test and play them.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=Release

.PHONY: all build64 build32 asan verify clang check test format play clean install package strength strength-plot strength-docs strength-levels

all: build64 build32

build/64/CMakeCache.txt:
	cmake -S . -B build/64 $(CMAKE_FLAGS) -DCMAKE_CXX_FLAGS=-m64

build/32/CMakeCache.txt:
	cmake -S . -B build/32 $(CMAKE_FLAGS) -DCMAKE_CXX_FLAGS=-m32

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole suite.
build/asan/CMakeCache.txt:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# The engine holding its fast routines against their plain forms at every
# search node and every position of the game; slow, for the tests only.
build/verify/CMakeCache.txt:
	cmake -S . -B build/verify $(CMAKE_FLAGS) -DPELVORN_VERIFY=ON

# The same engine and tests built by clang, a second compiler over every
# change. clang 14 with libstdc++ 12 lacks <source_location>: the stand-in
# in cmake/compat comes first on its include path.
build/clang/CMakeCache.txt:
	cmake -S . -B build/clang $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_CXX_FLAGS=-I$(CURDIR)/cmake/compat"

# make check and make test build with warnings as errors (PELVORN_WERROR),
# which then stays on in that build directory.
werror-%: build/%/CMakeCache.txt
	grep -q '^PELVORN_WERROR:BOOL=ON$$' $< || cmake -S . -B build/$* -DPELVORN_WERROR=ON > /dev/null

build64: build/64/CMakeCache.txt
	cmake --build build/64 -j $(JOBS)

build32: build/32/CMakeCache.txt
	cmake --build build/32 -j $(JOBS)

asan: build/asan/CMakeCache.txt
	cmake --build build/asan -j $(JOBS)

verify: build/verify/CMakeCache.txt
	cmake --build build/verify -j $(JOBS)

clang: build/clang/CMakeCache.txt
	cmake --build build/clang -j $(JOBS)

# The quick loop, about half a minute: the 64-bit build, then its unit and
# end-to-end tests. Installs nothing and needs no network; what it needs
# (compilers, cmake, GoogleTest) comes with scripts/setup.sh build.
check: werror-64
	cmake --build build/64 -j $(JOBS)
	cd build/64 && ctest --output-on-failure -j $(JOBS) -L 'unit|e2e'

# Builds everything and runs every test, installing what the machine lacks.
test:
	scripts/setup.sh test
	$(MAKE) werror-64 werror-32 werror-asan werror-verify werror-clang
	$(MAKE) all asan verify clang
	$(MAKE) web
	cd build/64 && ctest --output-on-failure -j $(JOBS)
	cd build/32 && ctest --output-on-failure -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)
	cd build/verify && ctest --output-on-failure -j $(JOBS) -LE gui
	cd build/clang && ctest --output-on-failure -j $(JOBS) -L 'unit|e2e'
	if [ -x tests/fuzz/run.sh ]; then tests/fuzz/run.sh 60; fi

# Formats the C++ sources by .clang-format.
format:
	scripts/setup.sh format
	find src tests tools web \( -name '*.cpp' -o -name '*.h' \) -type f -print0 | xargs -0 clang-format -i

# Builds the engine and starts it: inside xboard when there is one and a
# display, otherwise on this terminal.
play:
	scripts/setup.sh build
	$(MAKE) build64
	scripts/play.sh build/64/pelvorn

# Installs the engine, its manual page and its xboard plugin file and logo
# below PREFIX, staged below DESTDIR when that is given; nothing of the tests.
PREFIX ?= /usr/local
install:
	scripts/setup.sh build
	$(MAKE) build/64/CMakeCache.txt
	cmake --build build/64 -j $(JOBS) --target pelvorn pelvorn-uci pelvorn-docs
	DESTDIR="$(DESTDIR)" cmake --install build/64 --component pelvorn --prefix "$(PREFIX)"

# The Debian packages build/packages/pelvorn_VERSION_amd64.deb and _i386.deb,
# from the 64-bit and the 32-bit build.
package:
	scripts/setup.sh package
	$(MAKE) build/64/CMakeCache.txt build/32/CMakeCache.txt
	cmake --build build/64 -j $(JOBS) --target pelvorn pelvorn-uci pelvorn-docs
	cmake --build build/32 -j $(JOBS) --target pelvorn pelvorn-uci pelvorn-docs
	cd build/64 && env -u DESTDIR cpack -B ../packages
	cd build/32 && env -u DESTDIR cpack -B ../packages
	rm -rf build/packages/_CPack_Packages

clean:
	rm -rf build

# The strength ladder: pelvorn against Debian's stockfish at several UCI_Elo
# levels and Debian's other engines at fixed depths (about half an hour with
# 5 games at once), then build/strength/strength-results.txt, strength.md and
# the plot strength.png. A stopped run goes on from the games in
# build/strength. SHARDS=N plays each match as N shards under GNU parallel
# (SSHLOGINFILE=FILE: on its hosts). strength-plot only redraws from
# docs/strength-results.txt into build/strength; strength-docs copies into
# docs/ what was played: the levels' fit, every level, as strength.md,
# strength.dat and strength.png, with levels.json, the table the engine
# builds with; the ladder's counts as strength-results.txt, its table, data
# and plot as strength-ladder.*.
strength:
	scripts/setup.sh strength
	$(MAKE) build64
	scripts/strength.sh build/strength

strength-plot:
	scripts/strength.sh --plot docs/strength-results.txt build/strength

strength-docs:
	if [ -f build/strength/strength-results.txt ]; then \
	  cp build/strength/strength-results.txt docs/ && \
	  for kind in md dat png; do cp build/strength/strength.$$kind docs/strength-ladder.$$kind || exit 1; done; fi
	if [ -f build/strength/levels/levels.json ]; then \
	  cp build/strength/levels/levels.json docs/ && \
	  for kind in md dat png; do cp build/strength/levels/levels.$$kind docs/strength.$$kind || exit 1; done; fi

# The levels: pelvorn-uci at each depth against stockfish's levels, engines
# at low depths and its neighbours, under GNU parallel (CONCURRENCY=6 games
# at once), then one fit over all: build/strength/levels/levels.md.
strength-levels:
	scripts/setup.sh strength
	$(MAKE) build64
	scripts/levels.sh build/strength/levels

# ---- The engine as WebAssembly ------------------------------------------------
# build/wasm: the engine and the tools for node (Emscripten); build/web: the
# static site that plays it in the browser. Emscripten's tools look for the
# acorn module where Debian's node keeps it, which another node may not.
EMSCRIPTEN_ENV = NODE_PATH=$${NODE_PATH:+$$NODE_PATH:}/usr/share/nodejs

.PHONY: web serve screenshots

web:
	scripts/setup.sh web
	[ -f build/wasm/CMakeCache.txt ] || $(EMSCRIPTEN_ENV) emcmake cmake -S . -B build/wasm $(CMAKE_FLAGS) \
	  -DPELVORN_TESTS=OFF -DPELVORN_SITE_DIR=$(CURDIR)/build/web
	$(EMSCRIPTEN_ENV) cmake --build build/wasm -j $(JOBS)

# The page's screenshots in docs/ (web-*.png, shown in the README), from a
# run of the browser test on build/web; the test itself leaves docs/ alone.
screenshots: web build/32/CMakeCache.txt
	scripts/setup.sh test
	cd build/32 && ctest --output-on-failure -R '^web-install$$'
	node tests/web/browser.js --site build/web --modules build/32/tests/web/node_modules \
	  --server-modules build/wasm/web/npm/node_modules --seed 7 --screenshots docs --workdir build/32/tests/web/browser

# The site on http://127.0.0.1:8000/ (PORT=... for another port, HOST=...
# for another address than this machine's own).
serve: web
	node web/serve.js --modules build/wasm/web/npm/node_modules build/web $${PORT:-8000}
