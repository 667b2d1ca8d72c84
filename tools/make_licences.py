"""Writes "ThirdPartyLicenses.txt": the licence of every library the program ships or links.

The engines beside the program are named with their licence files; the Debian libraries are found
from what the program's binaries link (ldd) and from the libraries and packages it opens only at
run time, and each is given with its package's own copyright file.

Usage: make_licences.py PROGRAM_FOLDER --opened SONAME... --packages PACKAGE...
                        --engines NAME=LICENCE_FILE...
It writes PROGRAM_FOLDER/ThirdPartyLicenses.txt from the program and the libraries beside it.
"""
import argparse
import subprocess
import sys
from pathlib import Path


def linked_libraries(binaries, program_folder):
    """The system libraries the binaries link: ldd's resolved paths outside the program's folder."""
    output = subprocess.run(["ldd", *binaries], check=True, capture_output=True, text=True).stdout
    folders = {str(program_folder)}
    paths = set()
    for line in output.splitlines():
        parts = line.split("=>")
        if len(parts) == 2 and parts[1].strip().startswith("/"):
            path = parts[1].split("(")[0].strip()
            if str(Path(path).resolve().parent) not in folders:
                paths.add(path)
    return paths


def opened_libraries(sonames):
    """Where the dynamic loader finds the libraries the program opens itself."""
    cache = subprocess.run(["/sbin/ldconfig", "-p"], check=True, capture_output=True, text=True).stdout
    found = {}
    for line in cache.splitlines():
        name, _, path = line.strip().partition(" => ")
        soname = name.split(" ")[0]
        if soname in sonames and "x86-64" in name and soname not in found:
            found[soname] = path
    missing = set(sonames) - found.keys()
    if missing:
        sys.exit(f"make_licences: the loader knows no {', '.join(sorted(missing))}")
    return set(found.values())


def owning_packages(paths):
    """The packages that installed PATHS; /lib is /usr/lib on a merged system, so both are asked."""
    candidates = {path: [path] + (["/usr" + path] if path.startswith("/lib/") else []) for path in paths}
    asked = sorted({c for names in candidates.values() for c in names})
    # dpkg-query answers what it finds and exits 1 when any one path is nobody's.
    answer = subprocess.run(["dpkg-query", "-S", *asked], capture_output=True, text=True).stdout
    owner = {}
    for line in answer.splitlines():
        package, _, path = line.partition(": ")
        owner[path.strip()] = package.split(":")[0].strip()
    packages = set()
    for path, names in candidates.items():
        found = [owner[name] for name in names if name in owner]
        if not found:
            sys.exit(f"make_licences: no package installed {path}")
        packages.add(found[0])
    return packages


def section(title, text):
    rule = "=" * 78
    return f"{rule}\n{title}\n{rule}\n\n{text.rstrip()}\n\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--opened", nargs="*", default=[])
    parser.add_argument("--packages", nargs="*", default=[])
    parser.add_argument("--engines", nargs="*", default=[])
    arguments = parser.parse_args()

    parts = ["Pelkovox ships or links the following software, each under its own licence.\n\n"]
    for engine in arguments.engines:
        name, _, licence = engine.partition("=")
        parts.append(section(name, Path(licence).read_text(encoding="utf-8")))
    # What the program opens itself brings the libraries it links in turn.
    program_folder = Path(arguments.folder).resolve()
    binaries = [str(program_folder / "pelkovox")] + sorted(str(p) for p in program_folder.glob("*.so"))
    opened = opened_libraries(arguments.opened)
    libraries = linked_libraries(binaries + sorted(opened), program_folder) | opened
    packages = owning_packages(libraries) | set(arguments.packages)
    for package in sorted(packages):
        copyright = Path("/usr/share/doc", package, "copyright")
        if not copyright.is_file():
            sys.exit(f"make_licences: package {package} has no {copyright}")
        parts.append(section(f"{package} (Debian package)", copyright.read_text(encoding="utf-8", errors="replace")))

    output = program_folder / "ThirdPartyLicenses.txt"
    partial = output.with_name(output.name + ".part")
    partial.write_text("".join(parts), encoding="utf-8")
    partial.replace(output)


if __name__ == "__main__":
    main()
