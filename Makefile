# Entry points: `make run`, `make test`, `make build`, `make install`, `make package`.  Each
# first installs the Debian packages that are missing (only those), then builds in build/.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

# Debian packages, in two lists:
# RUN_PACKAGES: what building and running the two programs needs (`make run`, `make install`).
#   Compiler, Qt 6 (with its translations and Wayland back end), speech (espeak-ng, Flite
#   voices, soxr resampling; Mandarin definitions read by their words' pinyin from the
#   terra-pinyin word list, found from simplified text through OpenCC), sound (PulseAudio
#   client), MP3 and its tags, JPEG, SQLite, fonts, zip and zstd (Anki packages).
RUN_PACKAGES := cmake g++ make pkg-config \
	qt6-base-dev qt6-svg-dev libqt6svg6 qt6-wayland qt6-translations-l10n \
	libespeak-ng-dev espeak-ng-data flite1-dev libsoxr-dev libmp3lame-dev libtag1-dev \
	libopencc-dev rime-data-terra-pinyin \
	libturbojpeg0-dev libpulse-dev libsqlite3-dev libzip-dev libzstd-dev \
	fonts-noto-cjk fonts-dejavu-core
# TEST_PACKAGES: needed only by `make test` and `make bench`: GoogleTest, Benchmark and the
#   independent tools the tests compare against or check with.  Test-only packages go here.
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev \
	mdbtools mpg123 sox lame espeak-ng poppler-utils python3-mutagen pulseaudio pulseaudio-utils \
	desktop-file-utils appstream file man-db
# The other sound server learners have (Debian 12's default desktop), for the live sound tests.
TEST_PACKAGES += pipewire pipewire-pulse wireplumber dbus
# KDE's own vocabulary lists, and a second XML reader (Python's), for the KVTML import and export.
TEST_PACKAGES += kdeedu-kvtml-data python3
# Anki packages are read back with Python's zipfile and sqlite3; the newest collection form is
# made with the zstd tool.
TEST_PACKAGES += zstd
# PACKAGE_PACKAGES: what `make package` needs besides RUN_PACKAGES (dependency computation).
PACKAGE_PACKAGES := dpkg-dev file

# Quieter logs: the build tool runs make below us; its directory notes add nothing.
MAKEFLAGS += --no-print-directory

.PHONY: deps deps-run deps-package build build-programs test run bench install uninstall package clean

# install-missing PACKAGES: apt-get install those of PACKAGES that are not installed yet.
define install-missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi; \
	  $$SUDO apt-get update -qq && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps-run:
	$(call install-missing,$(RUN_PACKAGES))

deps: deps-run
	$(call install-missing,$(TEST_PACKAGES))

deps-package: deps-run
	$(call install-missing,$(PACKAGE_PACKAGES))

# configure EXTRA-OPTIONS
define configure
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(1) > /dev/null
endef

# Everything: programs, tests and benchmarks.
build: deps
	$(call configure,-DLINTORA_TESTS_REQUIRED=ON)
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the two programs and the bundled banks.
build-programs: deps-run
	$(call configure,-DLINTORA_TESTS_REQUIRED=OFF)
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lintora lintora-cli sample_banks

test: build
	@JOBS=$(JOBS) ./scripts/test.sh $(BUILD_DIR)

run: build-programs
	@./scripts/run.sh $(BUILD_DIR)

bench: build
	@./scripts/bench.sh $(BUILD_DIR)

# Each prefix keeps the list of what `make install` wrote into it (scripts/install.sh); sudo is
# asked for only when the prefix is not writable.
install: build-programs
	@./scripts/install.sh "$(BUILD_DIR)" "$(PREFIX)" "$(DESTDIR)"

# Removes what the last `make install` of PREFIX wrote, never a file of a Debian package (the
# learner's banks in the home folder stay).
uninstall:
	@./scripts/uninstall.sh "$(PREFIX)" "$(DESTDIR)"

package: deps-package build-programs
	@cd $(BUILD_DIR) && cpack -G DEB > cpack.log || { cat cpack.log; exit 1; }
	@ls $(BUILD_DIR)/lintora_*.deb

clean:
	rm -rf $(BUILD_DIR)
