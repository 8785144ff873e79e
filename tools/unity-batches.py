#!/usr/bin/env python3
"""Writes cmake/QzUnityBatches.cmake: the unity batches of every library and
of the test programs of every folder of tests/.

A unity build compiles several source files of a library as one translation
unit, so the names that each file keeps to itself (in an anonymous namespace
or as `static`) meet the names of the other files of its batch. Many files
use the same short names for different things (a `ParaState`, a `kLine`), so
the files are grouped here into batches in which no file-local name of one
file is defined or mentioned by another (two like names collide, and a local
name could hide the namespace-level one that another file means), and in
which every file sees the same `using namespace`
directives at file scope (a directive of one file would otherwise reach the
files after it). The file-local names of the project headers a file includes
count as the file's, each with the header that defines it, so that two files
that include one header may share a batch while a header's local name meets
no other meaning of it. The names come from ctags (Universal Ctags).

Workload: a few hundred source files per run; run it after adding a source
file or a file-local name that may clash (a new file that is in no batch is
compiled on its own, which is always safe):
    tools/unity-batches.py            # rewrite cmake/QzUnityBatches.cmake
    tools/unity-batches.py --check    # exit 1 when the file is out of date
    tools/unity-batches.py --alone    # print each library file in no batch,
                                      # with the names that keep it out
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "cmake", "QzUnityBatches.cmake")
# Files per batch. The libraries' batches hold up to 24: with the standard
# headers precompiled, what a batch costs beyond its code is loading that
# header and compiling again the inline code its files share, and the main
# job's build on two cores took 197 s of CPU with batches of 24 against
# 208 s with batches of 12. The test programs' batches keep 12 (measured on
# two cores, 8 to 16 differ little), which bounds the memory of a sanitized
# test batch.
BATCH = 24
TEST_BATCH = 12
# The libraries to batch: folder under the root, name used in the cmake file.
LIBRARIES = [
    ("src/SYS", "SYS"), ("src/QZUT1", "QZUT1"), ("src/QZVMI2", "QZVMI2"),
    ("src/QZNLS", "QZNLS"), ("src/QZOVL", "QZOVL"), ("src/QZDM", "QZDM"),
    ("src/QZFK3", "QZFK3"), ("src/QZWN", "QZWN"), ("src/QZDRM1", "QZDRM1"),
    ("platform", "qzplatform"), ("platform/host", "qzhostsupport"),
    ("src/qzprvgen", "qzprv"),
]
# Files of a library's folder that belong to a program, not to the library.
PROGRAMS = {"platform/host/main.cpp", "src/qzprvgen/main.cpp"}
# The test programs are batched per folder of tests/ that has a
# CMakeLists.txt (its subfolders without one belong to it); the key is the
# folder's path with "/" as "_". A batch only gathers the files of one
# program: in another program that compiles some of them, they form a
# smaller batch of their own.
TEST_ROOT = "tests"
# Every test source sees these headers through the test programs'
# precompiled header.
TEST_PREFIX_HEADERS = ["tests/support/qz_model.h"]
# Folders searched for a quoted include, after the including file's own.
INCLUDE_DIRS = ["include", "src", "platform", "tests", ""]
# Names that the test macros define once per use (ctags takes a TEST_F
# block for a function of that name).
TEST_MACROS = re.compile(r"^(TEST|TEST_F|TEST_P|TYPED_TEST\w*|INSTANTIATE_\w+|REGISTER_\w+)$")
# Files kept out of every batch, with the reason.
ALONE = {
}


def local_names(path):
    """The names that the file defines for itself at namespace scope."""
    out = subprocess.run(
        ["ctags", "-f", "-", "--language-force=C++", "--fields=+KZsE", "--extras=-q",
         "--c++-kinds=+vp-ml", path], capture_output=True, text=True, check=True).stdout
    names = set()
    scoped_enums = set()
    rows = []
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) < 4:
            continue
        name, pattern, kind = parts[0], parts[2], parts[3]
        fields = dict(f.split(":", 1) if ":" in f else (f, "") for f in parts[4:])
        rows.append((name, pattern, kind, fields))
        if kind == "enum" and re.search(r"enum\s+(class|struct)\b", pattern):
            scoped_enums.add(fields.get("scope", "").split(":", 1)[-1] + "::" + name)
    for name, pattern, kind, fields in rows:
        if name.startswith("__anon") or TEST_MACROS.match(name):
            continue
        scope = fields.get("scope", "")
        skind, _, spath = scope.partition(":")
        last = spath.split("::")[-1] if spath else ""
        if kind == "enumerator" and skind == "enum":
            # Unscoped enumerators of a file-local enum live in its namespace.
            enum_scope = spath.rsplit("::", 1)[0] if "::" in spath else ""
            if spath not in scoped_enums and enum_scope.split("::")[-1].startswith("__anon"):
                names.add(name)
            continue
        if kind == "macro" or (skind == "namespace" and last.startswith("__anon")):
            names.add(name)
        elif "file" in fields and (not scope or skind == "namespace") and kind in (
                "function", "variable"):
            names.add(name)  # `static` at namespace scope
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    # using-declarations at namespace scope bring a name in as a definition does
    names.update(re.findall(r"^using\s+[\w:]*::(\w+)\s*;", text, re.M))
    return names


def identifiers(path):
    """Every identifier the file's code mentions (comments and strings left out)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = re.sub(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"", " ", text, flags=re.S)
    return set(re.findall(r"\b[A-Za-z_]\w*\b", text))


def using_directives(path):
    found = set()
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"using\s+namespace\s+([\w:]+)\s*;", line)
            if m:
                found.add(m.group(1))
    return frozenset(found)


def sources(folder, own_lists=False):
    """The .cpp files below the folder; with own_lists, subfolders that have
    a CMakeLists.txt of their own are left to their own entry."""
    files = []
    for base, dirs, names in os.walk(os.path.join(ROOT, folder)):
        dirs[:] = [d for d in dirs if not (folder == "platform" and base.endswith("platform") and d == "host")
                   and not (own_lists and os.path.exists(os.path.join(base, d, "CMakeLists.txt")))]
        files += [os.path.relpath(os.path.join(base, n), ROOT) for n in names if n.endswith(".cpp")]
    return sorted(f for f in files if f not in PROGRAMS)


def test_folders():
    """(folder, key) of every folder of tests/ with a CMakeLists.txt of its own."""
    out = []
    for base, dirs, names in os.walk(os.path.join(ROOT, TEST_ROOT)):
        dirs.sort()
        rel = os.path.relpath(base, ROOT)
        if rel != TEST_ROOT and "CMakeLists.txt" in names and not rel.endswith("/support"):
            out.append((rel, rel.replace("/", "_")))
    return out


_include_cache = {}


def project_headers(path):
    """The project headers a file includes (quoted includes found in the
    file's folder or the include folders), and theirs, transitively."""
    seen = []
    todo = [path]
    while todo:
        f = todo.pop()
        if f not in _include_cache:
            found = []
            with open(f, encoding="utf-8", errors="replace") as fh:
                for m in re.finditer(r'^\s*#\s*include\s+"([^"]+)"', fh.read(), re.M):
                    for d in [os.path.dirname(f)] + [os.path.join(ROOT, i) for i in INCLUDE_DIRS]:
                        c = os.path.normpath(os.path.join(d, m.group(1)))
                        if os.path.isfile(c):
                            found.append(c)
                            break
            _include_cache[f] = found
        for h in _include_cache[f]:
            if h not in seen:
                seen.append(h)
                todo.append(h)
    return seen


_names_cache = {}
_ids_cache = {}


def cached(cache, fn, path):
    if path not in cache:
        cache[path] = fn(path)
    return cache[path]


def batches(files, prefix_headers=(), size=BATCH):
    """Greedy: each file joins the first batch with room, no clashing name
    and the same directives; batches keep the files' order.

    A file's file-local names are its own and those of the project headers
    it includes, each with the file that defines it: two files that include
    one header share its names, while a name that one file (or one of its
    headers) keeps to itself and another file of the batch uses or defines
    elsewhere would hide, or be mistaken for, what that file means."""
    groups = []  # [defined (name, origin), identifiers, directives, files]
    for path in files:
        if path in ALONE:
            continue
        full = os.path.join(ROOT, path)
        headers = [os.path.join(ROOT, h) for h in prefix_headers]
        headers += [h for h in project_headers(full) if h not in headers]
        for h in list(headers[:len(prefix_headers)]):
            headers += [x for x in project_headers(h) if x not in headers]
        defined = {(n, full) for n in cached(_names_cache, local_names, full)}
        used = set(cached(_ids_cache, identifiers, full))
        for h in headers:
            defined |= {(n, h) for n in cached(_names_cache, local_names, h)}
            used |= cached(_ids_cache, identifiers, h)
        used |= {n for n, _ in defined}
        directives = using_directives(full)
        for g in groups:
            if len(g[3]) >= size or g[2] != directives:
                continue
            clash = any(n in g[1] and (n, o) not in g[0] for n, o in defined) or \
                any(n in used and (n, o) not in defined for n, o in g[0])
            if not clash:
                g[0] |= defined
                g[1] |= used
                g[3].append(path)
                break
        else:
            groups.append([set(defined), set(used), directives, [path]])
    return [g[3] for g in groups if len(g[3]) > 1]


def render():
    lines = ["# Written by tools/unity-batches.py: the unity batches of each library, in",
             "# which no two files define the same file-local name. A source file in no",
             "# batch is compiled on its own. Rerun the tool after adding files.", ""]
    entries = [(folder, lib, sources(folder), (), BATCH) for folder, lib in LIBRARIES]
    entries += [(folder, key, sources(folder, own_lists=True), TEST_PREFIX_HEADERS, TEST_BATCH)
                for folder, key in test_folders()]
    for folder, lib, files, prefix, size in entries:
        groups = batches(files, prefix, size)
        lines.append(f"set(QZ_UNITY_{lib}_BATCHES {len(groups)})")
        for i, g in enumerate(groups, 1):
            lines.append(f"set(QZ_UNITY_{lib}_{i}")
            lines += [f"  ${{CMAKE_SOURCE_DIR}}/{p}" for p in g]
            lines.append(")")
        lines.append("")
    return "\n".join(lines)


def alone_report():
    """Each library file in no batch, with the file-local names it defines
    (itself or through its project headers) that another file of its
    library mentions or defines with another origin, and how many files do:
    the names to share or rename for it to join a batch."""
    def defined_by(full):
        found = {(n, full) for n in cached(_names_cache, local_names, full)}
        for h in project_headers(full):
            found |= {(n, h) for n in cached(_names_cache, local_names, h)}
        return found
    for folder, lib in LIBRARIES:
        files = sources(folder)
        grouped = {f for g in batches(files) for f in g}
        alone = [f for f in files if f not in grouped]
        print(f"{lib}: {len(files)} files, {len(alone)} in no batch")
        for path in alone:
            own = defined_by(os.path.join(ROOT, path))
            counts = {}
            for other in files:
                if other == path:
                    continue
                o = os.path.join(ROOT, other)
                theirs = defined_by(o)
                seen = set(cached(_ids_cache, identifiers, o)) | {n for n, _ in theirs}
                for h in project_headers(o):
                    seen |= cached(_ids_cache, identifiers, h)
                for n in {n for n, origin in own if n in seen and (n, origin) not in theirs}:
                    counts[n] = counts.get(n, 0) + 1
            top = sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))[:10]
            print(f"  {path}: " + (", ".join(f"{n} ({c})" for n, c in top) or "(only its directives differ)"))


def main():
    if "--alone" in sys.argv:
        alone_report()
        return
    text = render()
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            sys.exit(0 if f.read() == text else 1)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
