# The two everyday commands: `make run` builds and starts the game, `make test`
# builds and runs every test. Both install missing Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DGLIMMORA_WERROR=ON
endif

.PHONY: run test build sounds bench clean

run:
	./scripts/install-deps.sh game
	cmake -S . -B $(BUILD) -DGLIMMORA_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD)/run && ./glimmora

test:
	./scripts/install-deps.sh test
	cmake -S . -B $(BUILD) -DGLIMMORA_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure

bench:
	./scripts/install-deps.sh test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target glimmora
	./scripts/bench.sh $(BUILD)/run

clean:
	rm -rf $(BUILD)
