# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The voice's trace check (voice/render.py --check) on planted faults: a copy of the build's clips
as they are must pass, and each copy with one fault must fail.

usage: check_test.py RENDER_PY CLIPS_DIR
"""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile


def check(render, folder):
    return subprocess.run([sys.executable, render, "--check", str(folder)],
                          capture_output=True, text=True)


def planted(clips, work, name, change):
    folder = work / name
    shutil.copytree(clips, folder)
    data = json.loads((folder / "segments.json").read_text(encoding="utf-8"))
    change(data, folder)
    (folder / "segments.json").write_text(json.dumps(data, ensure_ascii=False), encoding="utf-8")
    return folder


def composed(data, first):
    """A composed sum whose first number is `first`, and its segments."""
    for words, used in data["phrases"].items():
        if len(used) == 2 and words.startswith(f"{first} たす "):
            return words, used
    raise SystemExit(f"no composed sum of {first} among the clips")


# A sum said with another number's "a たす" piece: its accent phrases are not the sum's.
def wrong_piece(data, folder):
    words, used = composed(data, 23)
    other = composed(data, 45)[1]
    data["phrases"][words] = [other[0], used[1]]
    rewrite_index(data, folder)


# A cut moved 100 ms into "たす": the piece ends inside an accent phrase.
def cut_inside(data, folder):
    _, used = composed(data, 31)
    segment = data["segments"][used[0]]
    segment["end"] -= 1_000_000
    segment["length"] -= 1600


# clips.index pointing a phrase at samples other than its segment's.
def index_astray(data, folder):
    index = folder / "clips.index"
    lines = index.read_text(encoding="utf-8").splitlines()
    words, places = lines[0].split("\t")
    start, length = (int(n) for n in places.split(",")[0].split("+"))
    lines[0] = f"{words}\t{start + 80}+{length}"
    index.write_text("\n".join(lines) + "\n", encoding="utf-8")


# A segment longer than its span: a clip that runs on into whatever follows it.
def too_long(data, folder):
    words = next(w for w, used in data["phrases"].items() if len(used) == 1)
    data["segments"][data["phrases"][words][0]]["length"] += 4000


def rewrite_index(data, folder):
    with open(folder / "clips.index", "w", encoding="utf-8") as index:
        for words, used in data["phrases"].items():
            places = ",".join(f"{data['segments'][s]['offset']}+{data['segments'][s]['length']}"
                              for s in used)
            index.write(f"{words}\t{places}\n")


def main():
    render, clips = sys.argv[1], pathlib.Path(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        result = check(render, planted(clips, work, "unchanged", lambda data, folder: None))
        if result.returncode != 0:
            failures.append("the clips as built fail the check:\n" + result.stdout[-2000:])
        for fault in (wrong_piece, cut_inside, index_astray, too_long):
            result = check(render, planted(clips, work, fault.__name__, fault))
            print(f"{fault.__name__}: {result.stdout.strip().splitlines()[-1]}")
            if result.returncode == 0:
                failures.append(f"the check passed the planted fault {fault.__name__}")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
