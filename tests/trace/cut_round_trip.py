#!/usr/bin/env python3
"""The console's whole state saved and restored mid-run changes nothing: for
seeded random player scripts, mombaro-trace --cut-at T (the state turned into
bytes and read back into a fresh console at T) prints the same bytes as the
run without a cut, at several times T per script and with all of them in one
run.

    cut_round_trip.py TRACE ROOT [--seeds N]
"""

import argparse
import concurrent.futures
import importlib.util
import pathlib
import random
import subprocess
import sys
import tempfile


def load_generator(root):
    sys.dont_write_bytecode = True
    spec = importlib.util.spec_from_file_location("random_script", root / "tools/trace/random_script.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.script


def run(trace, script, cuts):
    command = [trace]
    for cut in cuts:
        command += ["--cut-at", str(cut)]
    done = subprocess.run(command + [str(script)], capture_output=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


def check(trace, script, seed):
    """A fault description, or None."""
    whole = run(trace, script, [])
    if whole[0] != 0:
        return f"seed {seed}: the run without a cut failed: {whole[2]!r}"
    # Fixed moments (the first millisecond, a round time) and moments of this
    # seed's own, which fall anywhere in a game: between ticks, in a miss, in
    # a drag.
    rng = random.Random(seed)
    cuts = [0, 1, 60000] + sorted(rng.randrange(1, 180000) for _ in range(4))
    for cut in cuts + [None]:
        chosen = cuts if cut is None else [cut]
        result = run(trace, script, chosen)
        if result != whole:
            where = "every cut at once" if cut is None else f"a cut at {cut} ms"
            old, new = whole[1].splitlines(), result[1].splitlines()
            first = next((i for i, (a, b) in enumerate(zip(old, new)) if a != b), min(len(old), len(new)))
            return (f"seed {seed}, {where}: exit {result[0]}, {result[2]!r}; first difference at line {first + 1}: "
                    f"{old[first] if first < len(old) else '(end)'!r} / {new[first] if first < len(new) else '(end)'!r}")
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("trace")
    parser.add_argument("root", type=pathlib.Path)
    parser.add_argument("--seeds", type=int, default=60)
    args = parser.parse_args()
    script = load_generator(args.root)
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for seed in range(1, args.seeds + 1):
            path = pathlib.Path(folder) / f"{seed}.script"
            path.write_text(script(seed))
            paths.append((path, seed))
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            faults = [f for f in pool.map(lambda p: check(args.trace, *p), paths) if f]
    for fault in faults[:10]:
        print(fault)
    print(f"{args.seeds - len(faults)} of {args.seeds} seeds: the same trace with every cut")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
