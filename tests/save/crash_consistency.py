#!/usr/bin/env python3
"""Headless play killed with SIGKILL at random moments keeps the save whole.

Starts the game's autoplay again and again on one data folder and kills it
(SIGKILL, no chance to clean up) after a random fraction of a second. After
each kill the save must decode (hushblade-save show), no damaged copy may
have been set aside, and progress never goes backwards: the mission number
never falls, and cash falls only by what the player spent, as the analytics
file reports it (boats bought in the shop; the merchant's weapons at 300).
A temporary file left by a cut-short save must be gone after the next start.

usage: crash_consistency.py HUSHBLADE HUSHBLADE_SAVE [KILLS] [SEED]
"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WEAPON_PRICE = 300


def spent(analytics_path):
    """Cash the analytics file says was spent so far."""
    total = 0
    if not os.path.exists(analytics_path):
        return 0
    with open(analytics_path, encoding="utf-8", errors="replace") as events:
        for line in events:
            try:
                event = json.loads(line)
            except json.JSONDecodeError:
                continue  # a line cut off by the kill itself
            params = event.get("params", {})
            if event.get("name") == "item_purchase":
                total += int(params.get("cost", 0))
            elif event.get("name") == "power_up_click":
                bought = params.get("consumed_money", "")
                total += WEAPON_PRICE * len([name for name in bought.split(",") if name])
    return total


def cut_short_file_left(path):
    try:
        with open(path, "rb") as tmp:
            return tmp.read() == b"\x00cut short"
    except FileNotFoundError:
        return False


def wait_for_start_up(game_run, stale_path, seconds=30):
    """Waits until the game has cleared the stale file (or stopped)."""
    deadline = time.monotonic() + seconds
    while game_run.poll() is None and cut_short_file_left(stale_path) and time.monotonic() < deadline:
        time.sleep(0.05)


def record(tool, save):
    shown = subprocess.run([tool, "show", save], capture_output=True, text=True)
    if shown.returncode != 0:
        sys.exit(f"FAIL: {save} does not decode after a kill: {shown.stderr.strip()}")
    return json.loads(shown.stdout)


def main():
    game, tool = sys.argv[1], sys.argv[2]
    kills = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    rng = random.Random(seed)
    data = tempfile.mkdtemp(prefix="hushblade-crash-")
    save = os.path.join(data, "player.zorb")
    analytics = os.path.join(data, "analytics.ndjson")
    best_level, best_worth = 0, 0
    try:
        for kill in range(kills):
            stale = os.path.exists(save) and kill % 5 == 4
            if stale:
                with open(save + ".tmp", "wb") as tmp:
                    tmp.write(b"\x00cut short")
            game_run = subprocess.Popen(
                [game, "--headless", "--autoplay", "--missions", "1000", "--ads", "never",
                 "--stall-seconds", "600", "--data-dir", data, "--seed", str(kill)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.3, 1.5))
            if stale:
                # Let the start-up reach the save before looking, however slow
                # the machine: it reads the save first and clears the stale file.
                wait_for_start_up(game_run, save + ".tmp")
            game_run.send_signal(signal.SIGKILL)
            game_run.wait()
            if not os.path.exists(save):
                continue  # killed before its first save
            bad = [name for name in os.listdir(data) if ".bad" in name]
            if bad:
                sys.exit(f"FAIL: kill {kill}: a whole save was set aside as damaged: {bad}")
            if stale and cut_short_file_left(save + ".tmp"):
                sys.exit(f"FAIL: kill {kill}: the stale player.zorb.tmp was not removed at start")
            now = record(tool, save)
            level, worth = now["level"], now["cash"] + spent(analytics)
            if level < best_level:
                sys.exit(f"FAIL: kill {kill}: mission {level} after mission {best_level} was saved")
            if worth < best_worth:
                sys.exit(f"FAIL: kill {kill}: cash {now['cash']} (+{worth - now['cash']} spent) "
                         f"after {best_worth} was saved")
            best_level, best_worth = level, max(best_worth, worth)
        print(f"{kills} kills: the save decoded every time; reached mission {best_level}, worth {best_worth}")
    finally:
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
