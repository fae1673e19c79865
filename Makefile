# make run     - install what is missing, build the release program into build/, open the game
# make test    - the release build, then the sanitizer test tree in build-test/ and every test
# make build   - the release build only
# make bench   - the release build with the benchmarks, then run them
# make install - the release build, installed under PREFIX (default /usr/local)
# make screenshots - the release build, then every scene at six screen shapes into
#                docs/screenshots/shapes/
# make web     - the browser build in build-web/ (README.md: the browser build)
# make serve-web - serves build-web/ on this machine and the network (SERVE_FLAGS=--https ...)
# make test-web  - the browser build played in headless Chromium (part of make test)
#
# Every target passes the options it means (the store, the benchmarks), so one run's choice does
# not stay in the build folder for the next: `make build STORE=Amazon`, then `make build` is a
# Google Play build again. CMAKE_FLAGS adds other CMake options to that one run.
JOBS ?= $(shell nproc)
STORE ?= GooglePlay
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

RELEASE_CONFIGURE = cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELMORIX_TESTS=OFF -DPELMORIX_STORE=$(STORE)

.PHONY: deps build run test bench install screenshots clean web serve-web test-web

deps:
	@scripts/install-deps

build: deps
	$(RELEASE_CONFIGURE) -DPELMORIX_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)

# Without a display the program itself stops with one line and status 2; make run goes headless
# instead when no display is set at all.
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: running headless for 600 frames (screenshot in build/last-frame.png)"; \
	  ./build/pelmorix --headless --frames 600 --screenshot build/last-frame.png; \
	else \
	  ./build/pelmorix; \
	fi

# The tests of the release program (what it holds, its install) read build/. No session bus for
# them (CTest's per-test environment passes on only its first variable): libdbus would fork a
# helper to start one, and a child forked while another thread allocates can hang on the
# sanitizer allocator's lock.
test: build
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPELMORIX_SANITIZE=ON -DPELMORIX_STORE=$(STORE) \
	  -DPELMORIX_RELEASE_DIR="$(CURDIR)/build" $(CMAKE_FLAGS) >/dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS) --timeout 600
	@$(MAKE) --no-print-directory test-web

web: deps
	@JOBS=$(JOBS) scripts/web-build

serve-web: web
	scripts/serve-web --dir build-web $(SERVE_FLAGS)

test-web: deps
	@JOBS=$(JOBS) scripts/web-test

bench: deps
	$(RELEASE_CONFIGURE) -DPELMORIX_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)
	@for b in build/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

install: build
	cmake --install build --prefix "$(PREFIX)"

# Every listed scene at six screen shapes (half size with ImageMagick).
screenshots: build
	scripts/screenshots build

clean:
	rm -rf build build-test build-web
