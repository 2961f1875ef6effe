# What the scripts at the top (run.sh, test.sh, deb.sh, web.sh) end in, once
# they have installed make itself: `make run` builds and starts the game,
# `make test` builds and runs every test, `make deb` builds the Debian package,
# `make web` the browser version's site and `make web-serve` serves it. Each
# installs missing Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DGLIMMORA_WERROR=ON
endif

.PHONY: run test format deb web web-serve bench bench-web soak-web fuzz fuzz-coverage lint repro dist dist-check fresh-check archive-check window-frames clean

run:
	./scripts/install-deps.sh game
	cmake --preset normal -B $(BUILD) -DGLIMMORA_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD)/run && ./glimmora

test:
	./scripts/install-deps.sh test
	./scripts/check-format.sh
	./scripts/check-scripts.sh $(BUILD)
	cmake --preset normal -B $(BUILD) -DGLIMMORA_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	JOBS=$(JOBS) ./scripts/lint.sh $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cmake --preset sanitized -B $(BUILD)-sanitize $(CMAKE_FLAGS)
	cmake --build $(BUILD)-sanitize -j $(JOBS) --target rules_tests view_tests drawing_tests glimmora
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS) -L 'rules|view'
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS) -L drawing
	ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS) -L sanitized_game
	cmake --preset tsan -B $(BUILD)-tsan $(CMAKE_FLAGS)
	cmake --build $(BUILD)-tsan -j $(JOBS) --target sound_tests glimmora
	TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/desktop/e2e/tsan.supp" \
	  ctest --test-dir $(BUILD)-tsan --output-on-failure -L sound -j $(JOBS)
	ctest --test-dir $(BUILD)-tsan --output-on-failure -L sanitized_game

# Formats every tracked C++ file in the project's style (.clang-format); make
# test fails on a file that is not.
format:
	./scripts/check-format.sh --fix

deb:
	./scripts/install-deps.sh deb
	./scripts/make-deb.sh $(BUILD)/deb

web:
	./scripts/install-deps.sh web
	./scripts/make-web.sh $(BUILD)-web

web-serve: web
	/usr/bin/python3 ./scripts/serve_web.py $(BUILD)-web/site

bench:
	./scripts/install-deps.sh test
	cmake --preset normal -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target glimmora glimmora-every-frame glimmora-floor first-frame
	./scripts/bench.sh $(BUILD)/run

# The desktop window's screenshots the browser version is held to
# (tests/browser/window-frames), made again after a change to the picture.
window-frames:
	./scripts/install-deps.sh test
	cmake --preset normal -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target desktop_frames glimmora
	./scripts/window-frames.sh $(BUILD)

# Lighthouse 12.2.3 (the last that runs on Debian 12's Node 18) from npm, into
# the web build's folder: only this benchmark needs it.
LIGHTHOUSE_DIR = $(BUILD)-web/lighthouse
bench-web: web
	./scripts/install-deps.sh test
	./scripts/install-deps.sh node
	[ -f $(LIGHTHOUSE_DIR)/node_modules/lighthouse/cli/index.js ] || \
	  npm install --no-audit --no-fund --prefix $(LIGHTHOUSE_DIR) lighthouse@12.2.3
	LIGHTHOUSE=$(LIGHTHOUSE_DIR)/node_modules/lighthouse/cli/index.js \
	  /usr/bin/python3 ./scripts/bench-web.py $(BUILD)-web/site

# The page played for SOAK_SECONDS (default four minutes) in each engine with
# random keys, resized, hidden and shown, beside a page that only fills a
# canvas: errors, ticks while hidden, memory and DOM before and after.
SOAK_SECONDS ?= 240
soak-web: web
	./scripts/install-deps.sh test
	/usr/bin/python3 ./scripts/soak-web.py $(BUILD)-web/site $(SOAK_SECONDS)

# Fuzzes the rules for FUZZ_SECONDS (default ten minutes) and says what it ran and reached.
FUZZ_SECONDS ?= 600
fuzz:
	./scripts/install-deps.sh fuzz
	./scripts/fuzz.sh build $(BUILD)-fuzz
	./scripts/fuzz.sh run $(BUILD)-fuzz $(FUZZ_SECONDS)

# The rules' line, branch and region coverage from the fuzz corpus (make
# fuzz's grown one and the seeds), and what no input reaches.
fuzz-coverage:
	./scripts/install-deps.sh fuzz
	./scripts/fuzz.sh coverage $(BUILD)-fuzz-coverage

# clang-tidy over the sources (.clang-tidy), in a build of its own; it fails
# on a finding, and make test runs it on the tests' build.
lint:
	./scripts/install-deps.sh lint
	JOBS=$(JOBS) ./scripts/lint.sh $(BUILD)-lint

# Builds the package, the site and the source release twice, the second from
# another path, a year ahead, with other job counts, umask, locale and time
# zone, and compares them byte for byte.
repro:
	./scripts/install-deps.sh repro
	./scripts/repro.sh $(BUILD)/repro

# The source release glimmora-<version>.tar.gz of the committed tree.
dist:
	./scripts/make-dist.sh $(BUILD)/dist

# The source release unpacked on its own (no git) must build and pass the tests.
dist-check: dist
	rm -rf $(BUILD)/dist-check && mkdir -p $(BUILD)/dist-check
	tar -xzf $(BUILD)/dist/glimmora-*.tar.gz -C $(BUILD)/dist-check
	cd $(BUILD)/dist-check/glimmora-* && $(MAKE) test BUILD=build

# The source package as the Debian archive sees it: dpkg-source, lintian
# --pedantic, sbuild in a clean unstable (sid) chroot, where an upload is
# built, with the build-time tests and unstable's lintian, autopkgtest on the
# result (needs the Debian archive; about 20 minutes). ARCHIVE_SUITE=bookworm
# does the same for Debian 12, as a backport.
archive-check:
	./scripts/install-deps.sh archive
	./scripts/archive-check.sh $(BUILD)/archive

# The README's two commands on a fresh Debian root made with debootstrap,
# from the committed tree: RELEASE=12 (bookworm, the default) or 13 (trixie);
# as root, 10 to 25 minutes.
RELEASE ?= 12
fresh-check:
	./scripts/install-deps.sh fresh
	FRESH_RELEASE=$(RELEASE) ./scripts/fresh-check.sh

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-tsan $(BUILD)-web $(BUILD)-fuzz $(BUILD)-fuzz-coverage $(BUILD)-fast $(BUILD)-lint
