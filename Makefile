# make run: set everything up, build and start Vorlin.  make test: the same, then the lint checks
# and every test layer.  make lint: the formatters' checks, then the linters (make lint-code alone
# skips the formatting); make format rewrites what format-check would fail on.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIN_BUILD_DESKTOP=ON

.PHONY: all deps client build run package test test-layout test-cpp test-client test-e2e test-package bench sanitize clean \
	lint lint-code format-check format eslint tidy shellcheck

all: build

deps:
	@scripts/install-deps

client: deps
	cd client && npm run --silent build

build: client
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	$(BUILD_DIR)/vorlin

# The Debian package, written to $(BUILD_DIR).
package: build
	cd $(BUILD_DIR) && cpack -G DEB

test: test-layout build
	$(MAKE) --no-print-directory lint
	$(MAKE) --no-print-directory test-client test-cpp test-e2e test-package

lint: format-check lint-code

lint-code: eslint tidy shellcheck

# clang-format over src/ and tests/, Prettier over the web UI, e2e and bench scripts.
format-check: deps
	scripts/format-all --check

format: deps
	scripts/format-all

eslint: deps
	client/node_modules/.bin/eslint --max-warnings 0 client/src client/scripts client/vite.config.ts e2e bench eslint.config.js

# The checks of .clang-tidy over every file of src/ that the build compiles (it generates headers).
tidy: build
	run-clang-tidy-19 -p $(BUILD_DIR) -quiet -j$(JOBS) '^$(CURDIR)/src/'

shellcheck: deps
	shellcheck $$(grep -lE '^#!.*\b(ba)?sh\b' scripts/*) .ci/run

# The layout by feature, read from the imports: no circles, the layers one way, no crowded folder.
test-layout:
	scripts/check-layout

test-client:
	cd client && npm run --silent typecheck && npm test --silent

test-cpp:
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

test-e2e:
	scripts/run-e2e $(BUILD_DIR)/vorlin

test-package: package
	scripts/check-package $(BUILD_DIR)

bench: build
	scripts/run-bench $(BUILD_DIR)

# The core and its CTest suite under ASan+UBSan, then under TSan, each in a folder of its own.
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIN_BUILD_DESKTOP=OFF -DVORLIN_BUILD_BENCH=OFF

sanitize:
	cmake -S . -B build-asan $(SANITIZE_FLAGS) -DVORLIN_SANITIZE=address,undefined
	cmake --build build-asan -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build-asan --output-on-failure -j$(JOBS)
	cmake -S . -B build-tsan $(SANITIZE_FLAGS) -DVORLIN_SANITIZE=thread
	cmake --build build-tsan -j$(JOBS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir build-tsan --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan client/dist
