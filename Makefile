# The two commands that do everything on a fresh machine: `make run` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# The end-to-end tests mostly wait on a real clock: twice as many tests as cores keeps the
# cores busy with unit tests meanwhile; tests/e2e/resources.json says how many desktops at once.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))

.PHONY: run test build deps configure bench screens package package-check fuzz clean

run: deps build
	./$(BUILD)/blinkshot

test: deps configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) --resource-spec-file $(CURDIR)/tests/e2e/resources.json

build: configure
	cmake --build $(BUILD) -j $(JOBS) --target blinkshot

deps:
	scripts/install-deps

# A build folder made before, by hand with `cmake -S . -B build` say, keeps the generator it was
# made with: CMake refuses to change it.
configure:
	if [ -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) $(CMAKE_FLAGS); \
	else cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS); fi

bench: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target blinkshot_benchmarks
	scripts/run-benchmarks $(BUILD)

# A .deb of the program in build/, for `apt-get install ./build/blinkshot_*.deb`.
package: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target blinkshot blinkshot_manual blinkshot_changelog
	cd $(BUILD) && cpack

# The .deb checked by lintian, installed into this system with apt, run and removed again: it
# touches the system, so it runs as root in CI or on a developer's request, never in `make test`.
package-check: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target blinkshot blinkshot_manual blinkshot_changelog
	scripts/package-check $(BUILD)/blinkshot

# `make screens SCREENS_LANGUAGE=de` renders them in that language, into build/screens/de; at 1x
# there, and at 1.5x and 2x into its folders 1.5x and 2x.
SCREENS_LANGUAGE ?=
SCREENS_FOLDER = $(BUILD)/screens$(if $(SCREENS_LANGUAGE),/$(SCREENS_LANGUAGE))
SCREENS_OPTIONS = $(if $(SCREENS_LANGUAGE),--language=$(SCREENS_LANGUAGE))
screens: configure
	cmake --build $(BUILD) -j $(JOBS) --target blinkshot-screens blinkshot_translations
	./$(BUILD)/blinkshot-screens $(SCREENS_OPTIONS) $(SCREENS_FOLDER)
	./$(BUILD)/blinkshot-screens $(SCREENS_OPTIONS) --scale=1.5 $(SCREENS_FOLDER)/1.5x
	./$(BUILD)/blinkshot-screens $(SCREENS_OPTIONS) --scale=2 $(SCREENS_FOLDER)/2x

# Every fuzz target for FUZZ_SECONDS each, built with clang, ASan and UBSan in its own folder.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBLINKSHOT_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target blinkshot_fuzzers
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
