# Entry points: `make run`, `make test`, `make build`.  Each first installs the Debian packages
# that are missing (only those), then builds in build/.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Build and run time: compiler, Qt 6, speech (espeak-ng, Flite voices, soxr resampling), sound
# (PulseAudio client), MP3 and its tags, JPEG, SQLite, GoogleTest.
PACKAGES := cmake g++ make pkg-config \
	qt6-base-dev qt6-svg-dev libqt6svg6 \
	libespeak-ng-dev espeak-ng-data flite1-dev libsoxr-dev libmp3lame-dev libtag1-dev \
	libturbojpeg0-dev libpulse-dev \
	libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev \
	fonts-noto-cjk fonts-dejavu-core
# Independent tools the tests compare against.
PACKAGES += mdbtools mpg123 sox lame espeak-ng poppler-utils python3-mutagen pulseaudio pulseaudio-utils
# KDE's own vocabulary lists, and a second XML reader (Python's), for the KVTML import and export.
PACKAGES += kdeedu-kvtml-data python3

# Quieter logs: the build tool runs make below us; its directory notes add nothing.
MAKEFLAGS += --no-print-directory

.PHONY: deps build test run bench clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	@./scripts/run.sh $(BUILD_DIR)

bench: build
	@./scripts/bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
