# The entry points of the README: `make run`, `make test`, and `make install` and `make package`
# for those who ship it. All set up the machine first.
BUILD ?= build
RELEASE ?= build-release
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: setup configure build run test bench check format install package clean web web-serve \
  web-test

setup:
	@scripts/setup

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
	@python3 tools/readability.py content --strict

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


# The app for the browser, as static files in $(WEB_BUILD)/site: Emscripten builds the same engine,
# behaviours, renderer, interface and text stack; the native build makes the assets it packs.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

web: configure
	@scripts/setup web
	@cmake --build $(BUILD) -j $(JOBS) --target orrery orrery_asset_tool
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DORRERY_WEB=ON \
	  -DCMAKE_BUILD_TYPE=Release -DORRERY_WEB_ASSETS=$(abspath $(BUILD))/assets >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "web: the site is in $(WEB_BUILD)/site"

# A quick look: the site on this machine only.
web-serve: web
	@echo "web: Orrery at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	@cd $(WEB_BUILD)/site && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The site in headless Chromium: it starts, answers clicks and keys, works offline; sizes, times.
web-test: web
	@scripts/web-test.sh $(WEB_BUILD) $(BUILD)

clean:
	@rm -rf $(BUILD) $(RELEASE) $(WEB_BUILD)
