# The entry points of the README: `make run`, `make test`, and `make install` and `make package`
# for those who ship it. All set up the machine first.
BUILD ?= build
RELEASE ?= build-release
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: setup configure build run test bench check format install package clean

setup:
	@scripts/setup

# Warnings are errors in the project's own checks only; a build left with them on keeps them.
test: CMAKE_FLAGS += -DORRERY_WERROR=ON

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The app in a window; without a display, its guided tour under a virtual one, with screenshots.
run: build
	@scripts/run $(BUILD)

test: build
	@scripts/with-display ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@bench/run $(BUILD)

check: build
	@$(BUILD)/orrery check

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.hpp')

# `make install PREFIX=/opt/orrery`; DESTDIR=... stages the tree elsewhere.
install: CMAKE_FLAGS += -DCMAKE_INSTALL_PREFIX=$(PREFIX)
install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# The Debian package, from a Release build of the app alone: $(RELEASE)/package/orrery_*.deb.
package: setup
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORRERY_BUILD_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@cd $(RELEASE) && cpack -G DEB

clean:
	@rm -rf $(BUILD) $(RELEASE)
