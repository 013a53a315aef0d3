# The front door. README.md describes each command.

FUZZ_SECONDS = 60

.PHONY: test fuzz lint clean packages build-arm build-host build-fuzz

test: build-arm build-host
	@ctest --preset host --parallel "$$(nproc)"

fuzz: build-fuzz
	@scripts/fuzz $(FUZZ_SECONDS)

lint: build-host
	@scripts/lint

clean:
	rm -rf build

build-arm build-host build-fuzz: build-%: packages
	@scripts/build $*

packages:
	@scripts/install-packages
