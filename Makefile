# SPDX-License-Identifier: MIT
# The commands of the README: make run, make test, make package, make web / make serve for
# the browser, and make windows for the Windows download.
JOBS := $(shell nproc)
# Progress and errors only: the sub-makes that CMake's build runs would name every folder.
MAKEFLAGS += --no-print-directory

.PHONY: all build run test package web web-build serve windows windows-build clean

all: build

# Configured for /usr, where the package installs, so that --help and the man page name the
# folder the package puts the samples in.
build:
	@scripts/bootstrap build
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	@scripts/make-demo build/demo
	@cd build/demo && ../korvantis

# The Windows build comes first: the Linux test build runs its test programs under wine.
test:
	@scripts/bootstrap build test web windows
	@$(MAKE) --no-print-directory web-build
	@$(MAKE) --no-print-directory windows-build
	@CC=clang CXX=clang++ cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_INSTALL_PREFIX=/usr -DKORVANTIS_TESTS=ON -DKORVANTIS_SANITIZE=ON \
	  -DKORVANTIS_WERROR=ON -DKORVANTIS_RELEASE_DIR=$(CURDIR)/build-gcc \
	  -DKORVANTIS_WINDOWS_DIR=$(CURDIR)/build-windows >/dev/null
	@cmake --build build-test -j $(JOBS)
	@# The optimised build with g++ too, warnings as errors, so neither compiler's warnings creep in.
	@CC=gcc CXX=g++ cmake -S . -B build-gcc -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_WERROR=ON \
	  >/dev/null
	@cmake --build build-gcc -j $(JOBS)
	@cd build-test && ctest --output-on-failure -j $(JOBS)

# build/korvantis_VERSION_ARCH.deb, built from debian/ as a distribution builds it
# (dpkg-buildpackage on a copy of the tree, its unit tests run unless DEB_BUILD_OPTIONS=nocheck);
# the same commit gives the same bytes.
package:
	@scripts/bootstrap build package
	@scripts/build-package build $(JOBS)

# The program as a web page, alone in build-web/site/: the page, the program with the samples,
# the icons, the manifest and the service worker. make serve serves that folder on PORT.
PORT ?= 8000
web:
	@scripts/bootstrap web
	@$(MAKE) --no-print-directory web-build

web-build:
	@emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_WERROR=ON >/dev/null
	@cmake --build build-web -j $(JOBS)

serve: web
	@echo "KORVANTIS is at http://127.0.0.1:$(PORT)/ (Ctrl-C stops it)"
	@python3 -m http.server "$(PORT)" --bind 127.0.0.1 --directory build-web/site

# build-windows/korvantis-VERSION-windows-x86_64.zip: the programs cross-compiled for Windows
# with mingw-w64 (linked static), the samples, a README for Windows and the licence. The test
# programs are built beside them, for make test to run under wine.
windows:
	@scripts/bootstrap windows
	@$(MAKE) --no-print-directory windows-build
	@echo "The Windows download: build-windows/korvantis-$$(sed -n 's/^project(korvantis VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)-windows-x86_64.zip"

windows-build:
	@cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-toolchain.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_WERROR=ON -DKORVANTIS_TESTS=ON >/dev/null
	@cmake --build build-windows -j $(JOBS)
	@cmake --build build-windows --target windows_zip

clean:
	rm -rf build build-test build-gcc build-web build-windows
