# The two commands of the README are `make run` and `make test`; both install what is missing first.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
WERROR     ?= OFF
SANITIZE   ?= 0
BUILD_TYPE ?= RelWithDebInfo
FUZZ_SECONDS ?= 60

ifeq ($(SANITIZE),1)
  BUILD := $(BUILD)-asan
  SANITIZE_FLAG := -DSANITIZE=ON
else
  SANITIZE_FLAG := -DSANITIZE=OFF
endif

EDITOR := $(BUILD)/bin/solmerica-editor

.PHONY: deps configure build run test bench fuzz package windows test-windows clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DWERROR=$(WERROR) $(SANITIZE_FLAG) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The display is looked for first, so that a machine without one hears it at once instead of after
# a build; then only the editor is built, without make's directory chatter.
run:
	$(if $(DISPLAY)$(WAYLAND_DISPLAY),,$(error No display found: start the editor under a virtual one with  xvfb-run -a $(EDITOR)))
	@$(MAKE) --no-print-directory configure
	@cmake --build $(BUILD) --target solmerica-editor -j $(JOBS) -- --no-print-directory
	@$(EDITOR)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps --bench
	@cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON -DBUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@python3 bench/run_bench.py $(BUILD)-bench

# The fuzzing build holds the fuzz targets and the instrumented save data library they link, nothing
# else. A target that finds a fault leaves its input in $(BUILD)-fuzz/findings and fails the run;
# that input then goes into fuzz/corpus/<target>, where every `make test` replays it.
fuzz: deps
	@CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_FUZZERS=ON \
	  -DBUILD_TESTS=OFF -DBUILD_EDITOR=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS)
	@mkdir -p $(BUILD)-fuzz/findings
	@# New inputs go to a scratch folder first, so the committed seed corpus stays as it is.
	@for c in fuzz/corpus/fuzz_*; do n=$$(basename $$c); f=$(BUILD)-fuzz/bin/$$n; log=$(BUILD)-fuzz/$$n.log; \
	  mkdir -p $(BUILD)-fuzz/corpus/$$n; echo "fuzz: $$n for $(FUZZ_SECONDS) s"; \
	  if "$$f" -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	       -artifact_prefix=$(BUILD)-fuzz/findings/$$n- $(BUILD)-fuzz/corpus/$$n $$c >$$log 2>&1; then \
	    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' $$log; \
	  else tail -n 60 $$log; echo "fuzz: $$n found a fault; its input is in $(BUILD)-fuzz/findings"; exit 1; fi; done

# The Debian package and a tarball in $(BUILD)/; scripts/check-package checks the package.
package: build
	@cd $(BUILD) && cpack

# Windows: the programs and their tests cross-built with MinGW-w64 into $(WINDOWS_BUILD)/, and the
# tests run there through Wine, in a Wine prefix of the build folder's own, with no display.
WINDOWS_BUILD ?= build-windows
# The static Qt for Windows, built once by scripts/build-qt-windows into a folder outside the clone;
# its toolchain file finds that Qt and loads the project's own toolchain file.
WINDOWS_QT = $(shell scripts/build-qt-windows --prefix)
windows:
	@scripts/install-deps --windows
	@scripts/build-qt-windows >/dev/null
	@# At -O3 GCC 12 warns of overlapping copies inside std::string that cannot happen (-Wrestrict).
	@# An -O2 build is no way out: its app_tests.exe crashes under Wine inside Qt's QRandomGenerator
	@# at the first QTemporaryDir, which the -O3 build never does.
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_QT)/lib/cmake/Qt6/qt.toolchain.cmake \
	  -DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Wno-restrict -DWERROR=$(WERROR) -DBUILD_EDITOR=ON >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@cd $(WINDOWS_BUILD) && cpack >/dev/null && echo "windows: $(WINDOWS_BUILD)/solmerica-1.0-windows-x64.zip and .exe (installer)"

# Wine now and then fails to start a program on a loaded machine (a test "failed" in 0.00 s with no
# output, about once in a dozen whole runs): a failed test is run once more, and fails only when it
# fails again.
test-windows: windows
	@scripts/with-wine $(WINDOWS_BUILD)/wine ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) \
	  --repeat until-pass:2

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-fuzz $(WINDOWS_BUILD)
