# The two set-up commands: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test build-release build-test deps clean bench

deps:
	@bash scripts/install-deps

# The program alone: its tests and benchmarks are built by `make test` and `make bench`.
build-release: deps
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/release -j $(JOBS) --target talu

run: build-release
	./build/release/src/app/talu

build-test: deps
	@cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTALU_SANITIZE=ON >/dev/null
	@cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS)

bench: build-release
	@cmake --build build/release -j $(JOBS)
	@for b in build/release/bench/bench_*; do $$b; done

clean:
	rm -rf build
