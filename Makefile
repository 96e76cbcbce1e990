# SPDX-License-Identifier: MIT
# The two commands of the README: make run and make test.
JOBS := $(shell nproc)

.PHONY: all build run test clean

all: build

build:
	@scripts/bootstrap build
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	@scripts/make-demo build/demo
	@cd build/demo && ../korvantis

test:
	@scripts/bootstrap build test
	@CC=clang CXX=clang++ cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug \
	  -DKORVANTIS_TESTS=ON -DKORVANTIS_SANITIZE=ON -DKORVANTIS_WERROR=ON >/dev/null
	@cmake --build build-test -j $(JOBS)
	@cd build-test && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-test
