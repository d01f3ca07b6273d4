# Thin wrapper over the CMake presets. Every target installs missing packages first.
PRESET ?= dev
JOBS ?= $(shell nproc)

.PHONY: deps play test test-asan bench framecost fuzz levelend screenshots format clean

deps:
	@./scripts/deps.sh

# Plays the game: make play [MODE=name] [ARGS="..."] (MODE defaults to the runner;
# without a display a mode plays its own scripts/level1.script)
play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target holster -j $(JOBS)
	@./build/release/app/holster $(if $(MODE),--mode $(MODE)) $(or $(ARGS),$(if $(DISPLAY),,--script $(if $(filter-out runner,$(MODE)),assets/modes/$(MODE)/scripts,assets/scripts)/level1.script))

test: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) test PRESET=asan

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target holster_bench -j $(JOBS)
	@./build/release/bench/holster_bench $(ARGS)

# Instructions per steady frame of Level 1 and its 100-times-coins variant under
# callgrind: make framecost [ARGS=--per-frame]
framecost: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target holster_framecost -j $(JOBS)
	@./scripts/frame_cost.sh $(ARGS)

# Runs each fuzz target FUZZ_SECONDS (default 60) with clang's fuzzer and the
# sanitizers: make fuzz [FUZZ_SECONDS=300] [FUZZ_TARGETS="script scene store command_line"]
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= script scene store command_line
fuzz:
	@./scripts/deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@./scripts/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Regenerates a level end's rows: make levelend FILE="assets/scenes/Level 1.json" [OBJECT=id]
levelend: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target holster_levelend -j $(JOBS)
	@./build/release/tools/holster_levelend "$(FILE)" $(if $(OBJECT),"$(OBJECT)")

# A picture of every screen of the main mode, each where its script under
# tools/screens ends (the game-over panel, which no run reaches, by its own tool),
# drawn under a virtual display, and the gameplay panel under a notch (the safe
# area of tools/screens/notch): make screenshots [SHOTS=dir]
SHOTS ?= build/screenshots
screenshots: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target holster holster_gameover_shot -j $(JOBS)
	@mkdir -p $(SHOTS)
	@xvfb-run -a ./build/release/tools/holster_gameover_shot $(SHOTS)/7_game_over.png >/dev/null
	@echo "$(SHOTS)/7_game_over.png"
	@for script in tools/screens/*.script; do \
		shot=$(SHOTS)/$$(basename $$script .script).png; \
		xvfb-run -a ./build/release/app/holster --script $$script --screenshot $$shot >/dev/null || exit 1; \
		echo "$$shot"; \
	done
	@xvfb-run -a ./build/release/app/holster --safe-area 0,0,540,900 --script tools/screens/notch/10_notch.script --screenshot $(SHOTS)/10_notch.png >/dev/null
	@echo "$(SHOTS)/10_notch.png"

format:
	@find engine game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

clean:
	@rm -rf build
