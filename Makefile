# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
.PHONY: deps build run test bench package format clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $$(nproc)

run: build
	./build/default/brelvant

test: deps
	./scripts/run-tests.sh

# The Debian package: build/default/brelvant_<version>_<architecture>.deb
package: build
	cmake --build --preset default --target package

bench: build
	for b in build/default/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	./scripts/format.sh

clean:
	rm -rf build
