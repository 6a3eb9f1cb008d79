# The entry points a person types: make run, make test, make check, make bench; make install,
# make package, make package-check and make uninstall for an installed game (PREFIX and DESTDIR
# as usual).
BUILD      ?= build
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
SANITIZE   ?= 0

ifeq ($(SANITIZE),1)
  TEST_BUILD := $(BUILD)-sanitize
  TEST_FLAGS := -DCD_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
  TEST_BUILD := $(BUILD)
  TEST_FLAGS := -DCMAKE_BUILD_TYPE=Release
endif

.PHONY: run test check bench build bootstrap clean install package package-check uninstall fuzz soak

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCD_WERROR=ON > /dev/null
	cmake --build $(BUILD) -j $(JOBS) --target crockery-drift

run: build
	cd $(BUILD)/CrockeryDrift && ./crockery-drift

test: bootstrap
	cmake -S . -B $(TEST_BUILD) $(TEST_FLAGS) -DCD_WERROR=ON > /dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# The quick loop: only the test program is built, and only the tests labelled `unit` run; the
# whole-program runs (`e2e`) and the soak are left to `make test`.
check: bootstrap
	cmake -S . -B $(TEST_BUILD) $(TEST_FLAGS) -DCD_WERROR=ON > /dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS) --target unit_tests
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) -L '^unit$$'

bench: bootstrap
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCD_WERROR=ON > /dev/null
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	cd $(BUILD)/CrockeryDrift && ../benchmarks

# Runs every fuzz target for a while from its seed corpus in fuzz/corpus (clang's libFuzzer).
fuzz:
	@scripts/fuzz

# The long random-input run on the headless twin under AddressSanitizer and UBSan.
soak:
	@scripts/soak

# Installing needs the desktop icons and the compressed documents beside the game; neither step
# builds the tests. CMake's own manifest is rewritten by every install of the build tree, the
# tests' and CPack's included, so uninstall reads a copy taken here.
install: build
	cmake --build $(BUILD) -j $(JOBS) --target app_icons package_docs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt

# An older version's package would otherwise lie beside the new one and be checked instead.
package: build
	cmake --build $(BUILD) -j $(JOBS) --target app_icons package_docs
	rm -f $(BUILD)/crockery-drift_*.deb
	cd $(BUILD) && cpack -G DEB

# The package as a distribution would judge it: lintian with no error and no warning, then the
# test that unpacks it, starts its launcher and upgrades it under a player's feet.
package-check: package
	lintian --display-info --fail-on error,warning $(BUILD)/crockery-drift_*.deb
	cmake --build $(BUILD) -j $(JOBS) --target unit_tests
	cd $(BUILD) && ./unit_tests --gtest_filter='Package.*'

# Removes every file the last install wrote, then the game's own folders once they are empty.
# The manifest lists paths without DESTDIR, so the same DESTDIR must be given again.
uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "nothing to uninstall: no $(BUILD)/installed-files.txt"; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do rm -f -- "$(DESTDIR)$$f" && echo "removed $(DESTDIR)$$f"; done < $(BUILD)/installed-files.txt
	@sed -n 's|\(.*/crockery-drift\)/.*|\1|p' $(BUILD)/installed-files.txt | sort -u | \
	  while IFS= read -r d; do find "$(DESTDIR)$$d" -depth -type d -empty -delete 2>/dev/null || true; done

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize
