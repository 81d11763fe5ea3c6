#!/usr/bin/env python3
"""One core: mombaro-trace built for node prints the same bytes, to stderr and
exit status included, as the native mombaro-trace, for every trace script in
the repository and for seeded random player scripts. Some of the runs keep
their scores in a store file (--store), each runner in its own copy, and the
files must then read back alike."""

import argparse
import concurrent.futures
import importlib.util
import os
import pathlib
import subprocess
import sys
import tempfile


def load_generator(root):
    spec = importlib.util.spec_from_file_location("random_script", root / "tools/trace/random_script.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.script


def run(command, stdin_text=None):
    done = subprocess.run(command, input=stdin_text, capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def first_difference(a, b):
    for number, (x, y) in enumerate(zip(a.splitlines(), b.splitlines()), 1):
        if x != y:
            return f"line {number}:\n  native: {x}\n  node:   {y}"
    return f"lengths differ: native {len(a.splitlines())} lines, node {len(b.splitlines())} lines"


def compare(case, args, script_path=None, script_text=None, with_store=False, store_text=None):
    """Runs both runners; returns a fault description or None."""
    with tempfile.TemporaryDirectory() as tmp:
        outputs = []
        for name, command in (("native", [args.native]), ("node", [args.node, args.web])):
            extra = []
            store = pathlib.Path(tmp) / f"{name}.conf"
            if with_store:
                if store_text is not None:
                    store.write_text(store_text)
                extra = ["--store", str(store)]
            target = [str(script_path)] if script_path else ["-"]
            outputs.append(run(command + extra + target, script_text))
            if with_store:
                # What the file holds now, as the native runner reads it back.
                probe = "0 dump\n"
                outputs.append(run([args.native, "--store", str(store), "-"], probe))
        native, node = outputs[0], outputs[2 if with_store else 1]
        if native != node:
            if native[0] != node[0]:
                return f"{case}: exit status native {native[0]}, node {node[0]}\n{node[2]}"
            if native[2] != node[2]:
                return f"{case}: stderr differs\n  native: {native[2]!r}\n  node:   {node[2]!r}"
            return f"{case}: {first_difference(native[1], node[1])}"
        if not native[1].strip() and native[0] == 0:
            return f"{case}: the native runner printed nothing"
        if with_store and outputs[1] != outputs[3]:
            return f"{case}: the store files read back differently\n  after native: {outputs[1][1]!r}\n  after node:   {outputs[3][1]!r}"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--native", required=True)
    parser.add_argument("--node", required=True)
    parser.add_argument("--web", required=True)
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--seeds", type=int, default=300)
    parser.add_argument("--minutes", type=float, default=1.0)
    args = parser.parse_args()
    for tool in (args.native, args.web):
        if not os.path.exists(tool):
            print(f"missing {tool}: build it first", file=sys.stderr)
            return 1

    script = load_generator(args.root)
    jobs = []
    scripts = sorted(p for p in args.root.rglob("*.script")
                     if not any(part.startswith(("build", ".")) for part in p.relative_to(args.root).parts))
    for path in scripts:
        jobs.append((f"{path.relative_to(args.root)}", dict(script_path=path)))
        jobs.append((f"{path.relative_to(args.root)} --store", dict(script_path=path, with_store=True)))
    # A store file someone else wrote: other values, another section, other spellings.
    foreign = "; kept by hand\n[General]\nhiscorea=12\nOther=\"a, b\"\nHISCOREA=99\n\n[Elsewhere]\nHiscoreB=5\n"
    jobs.append(("hand-written store", dict(script_text="0 click Puls_Open\n100 down 222 506 left\n200 up 222 506 left\n1200 end\n",
                                           with_store=True, store_text=foreign)))
    for seed in range(1, args.seeds + 1):
        jobs.append((f"random seed {seed}", dict(script_text=script(seed, args.minutes), with_store=seed % 10 == 0)))

    faults = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for fault in pool.map(lambda job: compare(job[0], args, **job[1]), jobs):
            if fault:
                faults.append(fault)
    for fault in faults[:10]:
        print(fault)
    print(f"{len(jobs) - len(faults)} passed, {len(faults)} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
