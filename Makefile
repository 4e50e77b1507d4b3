# The two commands of the project. Both install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: bootstrap build run test test-whole sanitize sanitize-clang bench clean

bootstrap:
	@bash scripts/bootstrap

build: bootstrap
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

# A new player's first battle (tests/e2e/first-battle.txt), its profile made afresh and kept in
# build/run-profile/; `make run ARGS="..."` runs the host with options of one's own instead.
RUN_PROFILE := build/run-profile
RUN_ROAD := --seed 7 --data-dir $(RUN_PROFILE) --script tests/e2e/first-battle.txt

run: build
ifeq ($(strip $(ARGS)),)
	@rm -rf $(RUN_PROFILE)
	@./build/default/game-host $(RUN_ROAD)
else
	@./build/default/game-host $(ARGS)
endif

test: build
	@ctest --preset default -j $(JOBS) --timeout 120
	@$(MAKE) --no-print-directory test-whole

# The test programs of a build run whole, each in one process as a developer runs them: once for each of
# WHOLE_RUNS, "order" in the written order, a number shuffled with that seed. No case may lean on what
# another left behind. WHOLE_BUILD names the build folder; make sanitize runs the sanitizer build once
# shuffled (its runs take minutes).
WHOLE_BUILD ?= build/default
WHOLE_RUNS ?= order 1 2
test-whole:
	@set -e; for program in engine-tests game-tests; do \
	  for run in $(WHOLE_RUNS); do \
	    if [ "$$run" = order ]; then order=""; else order="--gtest_shuffle --gtest_random_seed=$$run"; fi; \
	    echo "$(WHOLE_BUILD)/$$program whole $${order:-in order}"; \
	    TZ=UTC ./$(WHOLE_BUILD)/$$program --gtest_brief=1 $$order; \
	  done; \
	done

sanitize: bootstrap
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS) --timeout 120
	@$(MAKE) --no-print-directory test-whole WHOLE_BUILD=build/sanitize WHOLE_RUNS=1

# The same suite built by clang (its own build folder); CI runs the gcc build above.
sanitize-clang: bootstrap
	@cmake --preset sanitize-clang >/dev/null
	@cmake --build --preset sanitize-clang -j $(JOBS)
	@ctest --preset sanitize-clang -j $(JOBS) --timeout 120

bench: build
	@./build/default/bench

clean:
	@rm -rf build
