#!/usr/bin/env python3
"""clang-tidy with the project's .clang-tidy over the program's own sources.

    run_clang_tidy.py SOURCE_DIR BUILD_DIR

Windows's and the browser's own sources (*_windows.cpp, *_wasm.cpp, and the
bench's Win32 floor program) are in no Linux build's compile commands; the
Windows and web builds and the bench compile them with warnings as errors.

A file found clean is remembered outside the clone (KADRELO_CACHE_DIR, by
default /var/cache/kadrelo, or the user's cache folder where that is not
writable), under a key made of clang-tidy's version, the checks, the file's
compile flags and its preprocessed text with every header it includes: the
same file in a fresh clone is not checked again until one of them changes.
Findings are never remembered, so each run shows them afresh.
"""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys
from pathlib import Path

SKIPPED_SUFFIXES = ("_windows.cpp", "_wasm.cpp")
FOLDERS = ("core", "platform", "ui", "app", "packaging", "bench")


def sources(source_dir):
    for folder in FOLDERS:
        for path in sorted((source_dir / folder).rglob("*.cpp")):
            relative = path.relative_to(source_dir)
            if path.name.endswith(SKIPPED_SUFFIXES) or relative.parts[:2] == ("bench", "windows"):
                continue
            yield path


def cache_folder():
    for base in (os.environ.get("KADRELO_CACHE_DIR", "/var/cache/kadrelo"),
                 os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")),
                              "kadrelo")):
        folder = Path(base) / "clang-tidy"
        try:
            folder.mkdir(parents=True, exist_ok=True)
        except OSError:
            continue
        if os.access(folder, os.W_OK):
            return folder
    return None


def preprocessed(entry):
    """The translation unit as the compiler sees it, without line markers, so
    that the clone's own path does not enter the key; None if it fails."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    command, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument == "-o":
            skip = True
        elif argument != "-c":
            command.append(argument)
    result = subprocess.run(command + ["-E", "-P", "-o", "-"], cwd=entry["directory"],
                            capture_output=True, check=False)
    return result.stdout if result.returncode == 0 else None


def key(entry, source_dir, build_dir, tool, checks):
    text = preprocessed(entry)
    if text is None:
        return None
    flags = entry.get("command") or " ".join(entry["arguments"])
    flags = flags.replace(str(build_dir), "<build>").replace(str(source_dir), "<source>")
    digest = hashlib.sha256()
    for part in (tool, checks, flags.encode(), text):
        digest.update(hashlib.sha256(part).digest())
    return digest.hexdigest()


def main():
    source_dir = Path(sys.argv[1]).resolve()
    build_dir = Path(sys.argv[2]).resolve()
    entries = {}
    for entry in json.loads((build_dir / "compile_commands.json").read_text()):
        path = Path(entry["directory"], entry["file"]).resolve()
        entries[path] = entry
    tool = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    checks = (source_dir / ".clang-tidy").read_bytes()
    cache = cache_folder()

    def check(path):
        entry = entries.get(path.resolve())
        remembered = None
        if cache is not None and entry is not None:
            found = key(entry, source_dir, build_dir, tool, checks)
            remembered = cache / found if found else None
        if remembered is not None and remembered.exists():
            return ""
        result = subprocess.run(["clang-tidy", "-p", str(build_dir), "--quiet", str(path)],
                                cwd=source_dir, capture_output=True, text=True, check=False)
        output = "\n".join(line for line in (result.stdout + result.stderr).splitlines()
                           if not line.endswith("generated.") or "warning" not in line)
        findings = result.returncode != 0 or "warning:" in output or "error:" in output
        if remembered is not None and not findings:
            remembered.touch()
        return output

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        outputs = list(pool.map(check, sources(source_dir)))
    log = "\n".join(output for output in outputs if output.strip())
    (build_dir / "clang-tidy.log").write_text(log + "\n" if log else "")
    if log:
        print(log)
    return 1 if "warning:" in log or "error:" in log else 0


if __name__ == "__main__":
    sys.exit(main())
