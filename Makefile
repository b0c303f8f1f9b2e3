# vell: `make run` starts the editor, `make test` runs every test.
# Both first install what is missing (scripts/deps.sh) and build into build/.

BUILD   ?= build
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench install screenshot clean

all: build

deps:
	@./scripts/deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vell

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A picture of the editor for the README: the keys typed before it is
# taken are in the notation "ihello<esc>" (<name> a named key, <lt> "<").
SCREENSHOT_KEYS ?= ivell: a modal text editor<enter>counts, operators and motions<enter>registers, put and colon commands<enter>press : then q and enter to quit<esc>gg0wwvjje
SCREENSHOT_SIZE ?= 64x10
screenshot: configure
	cmake --build $(BUILD) -j $(JOBS) --target vell vell_screenshot
	./$(BUILD)/tests/e2e/vell_screenshot --size $(SCREENSHOT_SIZE) --keys '$(SCREENSHOT_KEYS)' --output doc/screenshot.svg

clean:
	rm -rf $(BUILD)
