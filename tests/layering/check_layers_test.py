#!/usr/bin/env python3
"""Runs scripts/check-layers.py on the small tree in fixtures/ and checks that it
fails and names exactly the planted wrong includes: each one below, and none of
the allowed includes the fixture also holds (peer engine folders, a folder of
game/ including itself and the layers below, app/ and tools/ including engine/
and game/, the engine's own middleware headers, a commented-out include).

    check_layers_test.py PYTHON SCRIPT FIXTURES
"""
import subprocess
import sys

EXPECTED = {
    "engine/core/Clock.h:4",        # engine/core includes another engine folder
    "engine/scene/Scene.h:4",       # engine includes game
    "engine/scene/Scene.h:5",       # engine includes app
    "game/level/Stage.cpp:3",       # a layer above: level includes player
    "game/level/Stage.cpp:4",       # a folder that is not in the layer order
    "game/level/Stage.cpp:5",       # game includes app
    "game/ui/Badge.h:4",            # a layer above, through a path relative to the file
    "game/widgets/Knob.h:1",        # a file in a folder that is not in the layer order
    "tools/save/SaveTool.cpp:3",    # tools includes app
    # Middleware in game/, one line per way of naming it.
    "game/player/Hero.cpp:4",       # <SDL.h>
    "game/player/Hero.cpp:5",       # <SDL2/...>
    "game/player/Hero.cpp:6",       # <GL/...>
    "game/player/Hero.cpp:7",       # <epoxy/...>
    "game/player/Hero.cpp:8",       # <AL/...>
    "game/player/Hero.cpp:9",       # <btBulletDynamicsCommon.h>
    "game/player/Hero.cpp:10",      # <LinearMath/...>
    "game/player/Hero.cpp:11",      # <BulletCollision/...>
    "game/player/Hero.cpp:12",      # <Recast.h>
    "game/player/Hero.cpp:13",      # <Detour....h>
    "game/player/Hero.cpp:14",      # <DetourCrowd/...>
    "game/player/Hero.cpp:15",      # <recastnavigation/...>
}


def main():
    python, script, fixtures = sys.argv[1:4]
    run = subprocess.run([python, script, "--root", fixtures], capture_output=True, text=True)
    print(run.stdout, end="")
    named = {":".join(line.split(":")[:2]) for line in run.stdout.splitlines() if not line.startswith("check-layers:")}
    failures = []
    if run.returncode != 1:
        failures.append(f"exit code {run.returncode}, expected 1")
    failures += [f"not named: {where}" for where in sorted(EXPECTED - named)]
    failures += [f"named but allowed: {where}" for where in sorted(named - EXPECTED)]
    for failure in failures:
        print(f"check_layers_test: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
