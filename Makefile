# The front door. README.md describes each command.

FUZZ_SECONDS = 60

.PHONY: run test image bench fuzz lint clean packages build-arm build-host build-fuzz

run: build-arm
	@scripts/run

test: build-arm build-host
	@ctest --preset host --parallel "$$(nproc)"

# Neither make nor the shell is to read anything into a file's name.
override KERNEL := $(value KERNEL)
override IMAGE := $(value IMAGE)
export KERNEL IMAGE

image: build-arm
	@build/arm/wrap-kernel "$$KERNEL" "$$IMAGE" "$$SIZE_TABLE_VALUE"

bench: build-arm build-host
	@build/host/bench/bench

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
