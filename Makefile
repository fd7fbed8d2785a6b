# Entry points. Each target installs what is missing first.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
DEMO_OUT ?= demo-output

.PHONY: deps configure build test demo bench fuzz asan clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release -j $(JOBS)

test: build
	@ctest --preset release -j $(JOBS)

demo: build
	@bash scripts/demo.sh build/release/src/ordune assets/decks/sample.pptx $(DEMO_OUT)

bench: build
	@bash bench/run.sh build/release

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

clean:
	@rm -rf build $(DEMO_OUT)
