# The two commands: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc)
PRESET ?= release
# Until the desktop window exists the game runs headless for ten seconds.
ARGS ?= --headless --seconds 10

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
