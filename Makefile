# The two commands: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc)
PRESET ?= release
# `make run` opens the game's window; pass flags with ARGS, e.g. ARGS="--window 720x1280"
# or ARGS="--headless --seconds 10" where there is no display.
ARGS ?=

.PHONY: run test deps

deps:
	@scripts/install-deps

build/$(PRESET)/build.ninja: | deps
	cmake --preset $(PRESET) -DQUILLON_WERROR=$${QUILLON_WERROR:-OFF}

run: deps build/$(PRESET)/build.ninja
	cmake --build build/$(PRESET) -j $(JOBS) --target quillon
	build/$(PRESET)/src/quillon $(ARGS)

test: deps build/$(PRESET)/build.ninja
	cmake --build build/$(PRESET) -j $(JOBS)
	ctest --preset $(PRESET) -j $(JOBS)
