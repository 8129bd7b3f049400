# make run: set everything up, build and start Vorlin.  make test: the same, then every test layer.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIN_BUILD_DESKTOP=ON

.PHONY: all deps client build run package test test-cpp test-client test-e2e test-package bench clean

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

test: build
	$(MAKE) --no-print-directory test-client test-cpp test-e2e test-package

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

clean:
	rm -rf $(BUILD_DIR) client/dist
