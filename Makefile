# make run   - install what is missing, build the release program into build/, open the game
# make test  - install what is missing, build the sanitizer test tree in build-test/, run CTest
# make build - the release build only
# make bench - build the benchmarks in build/ and run them
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps build run test bench clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELMORIX_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: running headless for 600 frames (screenshot in build/last-frame.png)"; \
	  ./build/pelmorix --headless --frames 600 --screenshot build/last-frame.png; \
	else \
	  ./build/pelmorix; \
	fi

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPELMORIX_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELMORIX_TESTS=OFF -DPELMORIX_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)
	@for b in build/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

clean:
	rm -rf build build-test
