# The two commands of the README, and a few helpers around CMake.
BUILD      ?= build/release
TESTBUILD  ?= build/test
ASANBUILD  ?= build/asan
BENCHBUILD ?= build/bench
WINBUILD   ?= build/windows
WINDIST    ?= $(WINBUILD)/Duskdelve
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX     ?= /usr/local

SOAK_SECONDS ?= 1800

.PHONY: play build test test-asan soak bench windows install clean

build:
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSKDELVE_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/duskdelve

test:
	@test -f $(TESTBUILD)/build.ninja || cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TESTBUILD) -j $(JOBS)
	ctest --test-dir $(TESTBUILD) --output-on-failure -j $(JOBS)

test-asan:
	@test -f $(ASANBUILD)/build.ninja || cmake -S . -B $(ASANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUSKDELVE_SANITIZE=ON
	cmake --build $(ASANBUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASANBUILD) --output-on-failure -j $(JOBS)

# The random player on the sanitizer build for SOAK_SECONDS (half an hour by
# default), then kills during saves and damaged savefiles (.ci/steps/soak.sh
# runs the same for a few minutes in CI).
soak:
	@test -f $(ASANBUILD)/build.ninja || cmake -S . -B $(ASANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUSKDELVE_SANITIZE=ON
	cmake --build $(ASANBUILD) -j $(JOBS) --target soak
	SOAK_BUILD_DIR=$(abspath $(ASANBUILD)) SOAK_SECONDS=$(SOAK_SECONDS) SOAK_KILLS=5000 SOAK_DAMAGE=20000 sh .ci/steps/soak.sh

bench:
	@test -f $(BENCHBUILD)/build.ninja || cmake -S . -B $(BENCHBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSKDELVE_BENCH=ON -DDUSKDELVE_TESTS=OFF
	cmake --build $(BENCHBUILD) -j $(JOBS)
	./$(BENCHBUILD)/bench/duskdelve_bench

# Installs the program, its read-only data tree, the manual page and the
# README under PREFIX (DESTDIR is honoured for staging).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Windows program cross-built with MinGW-w64: a folder holding
# Duskdelve.exe beside a fresh lib/ tree, ready to be zipped.
windows:
	@test -f $(WINBUILD)/build.ninja || cmake -S . -B $(WINBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
	cmake --build $(WINBUILD) -j $(JOBS)
	rm -rf $(WINDIST)
	mkdir -p $(WINDIST)
	cp $(WINBUILD)/Duskdelve.exe $(WINDIST)/
	sh tools/build_data_tree.sh $(CURDIR)/lib $(abspath $(WINDIST))/lib
	rm -f $(WINDIST)/lib/.stamp

clean:
	rm -rf build
