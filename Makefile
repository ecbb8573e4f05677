# The two commands everything hangs on: `make run` and `make test`.
.PHONY: run build test bench fuzz install uninstall clean deb test-deb windows windows-deps windows-probe windows-moves windows-smoke windows-installer-check test-windows

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "Morvantix needs a graphical display (none found); try: xvfb-run make run"; exit 1; fi
	./build/release/src/app/morvantix

build:
	@scripts/install-deps.sh run
	@cmake --preset release >/dev/null
	@cmake --build --preset release

test:
	@scripts/install-deps.sh test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

bench:
	@scripts/install-deps.sh bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@# The applies measured keep their journals in a folder of their own, not the user's.
	@state=$$(mktemp -d) && export XDG_STATE_HOME=$$state && \
	  ./build/bench/bench/morvantix_bench && ./build/bench/bench/morvantix_journal_bench && \
	  ./build/bench/bench/morvantix_marks_bench && ./build/bench/bench/morvantix_korean_bench && \
	  ./build/bench/bench/morvantix_metadata_bench && ./build/bench/bench/morvantix_share_bench && \
	  ./build/bench/bench/morvantix_numbering_bench && ./build/bench/bench/morvantix_broken_hangul_bench; \
	  status=$$?; rm -rf "$$state"; exit $$status

# Each fuzzer runs FUZZ_SECONDS (default 60) on its corpus; new finds join the corpus.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@for t in text_reader transforms plan_check journal_reader media_reader; do \
	  echo "== $$t"; \
	  ./build/fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    tests/fuzz/corpus/$$t 2>&1 | grep -E '^(stat::|#[0-9]+ +DONE|==|SUMMARY)' ; \
	done

# The Debian package, built from a clean copy of the tree (build/deb/).
deb:
	@scripts/install-deps.sh deb
	@scripts/build-deb.sh

# Builds the package and checks it whole: contents, metadata, lintian, an
# install and removal (a Release build of its own: some minutes; not in `make test`).
test-deb: deb
	@tests/install/check-deb.sh build/deb/morvantix_*.deb

# Windows: the libraries, cross-built with mingw-w64 from Debian's sources into
# ~/.cache/morvantix/mingw-<recipe hash> (about 35 minutes the first time).
windows-deps:
	@scripts/windows-deps.sh

# morvantix-cli.exe and morvantix.exe, cross-built into build/windows, then
# packed as a portable zip and a per-user installer beside them.
windows: windows-deps
	@scripts/windows-build.sh
	@scripts/windows-package.sh
	@echo "make windows: the portable zip and the installer above, the programs in build/windows/src/{app,cli}"

# The installer under wine64 in a fresh prefix: a silent install, its files,
# Start-menu entry and registry keys, then a silent uninstall that leaves
# nothing of its own and the user's journals, settings and presets.
windows-installer-check: windows
	@scripts/windows-installer-check.sh

# morvantix-cli.exe under wine64: its usage, a rename of Korean names and its undo.
windows-smoke: windows-deps
	@scripts/windows-smoke.sh

# Links every Windows library into one small program and runs it under wine64.
windows-probe: windows-deps
	@scripts/windows-probe.sh

# The engine, journal, name-operation, Korean and command-line tests, built for
# Windows and run under wine64 in a fresh prefix; then the Windows moves.
test-windows: windows-deps
	@scripts/windows-tests.sh

# The platform layer's Windows side alone, its moves run under wine64.
windows-moves: windows-deps
	@scripts/windows-moves.sh

install: build
	cmake --install build/release $(if $(PREFIX),--prefix $(PREFIX),)

uninstall:
	@if [ -f build/release/install_manifest.txt ]; then \
	  sed 's|^|$(DESTDIR)|' build/release/install_manifest.txt | xargs -d '\n' rm -fv; fi

clean:
	rm -rf build
