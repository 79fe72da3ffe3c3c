#!/usr/bin/env python3
"""Fails when an #include "..." of the source tree crosses a layer the wrong way.

Each include is resolved to a file of the tree (a path that ends with the included name, the
nearest to the including file when several do) and each file to the layer of the longest folder
prefix below. An include is allowed within a layer and along the arrows of LAYERS, followed as
far as they go. With --counts it prints how many includes run from one layer to another instead.
"""
import os
import sys
from collections import Counter, defaultdict

# Layer folder -> the layers it may include directly (their own arrows are followed too).
LAYERS = {
    "platform": [],
    "platform/testing": ["platform"],
    "player_core": ["platform"],
    "player_core/testing": ["player_core", "platform/testing"],
    "player_chain": ["player_core"],
    "networking_http": ["platform"],
    "app/files": ["player_core"],
    "app/osc": ["app/files"],
    "app/base": ["app/osc", "player_chain", "networking_http"],
    "app/editing": ["app/base"],
    "app/shell": ["app/editing"],
    "tools": ["app/shell", "player_core/testing"],
    "tests": ["tools"],
    "bench": ["tools"],
}
# Tests may include anything, the benchmarks' own helpers included.
UNRESTRICTED = {"tests"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")


def reachable(layer):
    seen, todo = set(), [layer]
    while todo:
        for below in LAYERS[todo.pop()]:
            if below not in seen:
                seen.add(below)
                todo.append(below)
    return seen


def layer_of(path):
    best = None
    for layer in LAYERS:
        if (path == layer or path.startswith(layer + "/")) and (best is None or len(layer) > len(best)):
            best = layer
    return best


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith((".", "build")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def quoted_includes(text):
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.strip()
        if not stripped.startswith("#"):
            continue
        directive = stripped[1:].strip()
        if not directive.startswith("include"):
            continue
        rest = directive[len("include"):].strip()
        if rest.startswith('"') and rest.count('"') >= 2:
            yield number, rest[1:rest.index('"', 1)]


def common_prefix_length(a, b):
    return len(os.path.commonprefix([a.split("/"), b.split("/")]))


def resolve(includer, name, by_basename):
    folder = os.path.dirname(includer)
    direct = os.path.normpath(os.path.join(folder, name)).replace(os.sep, "/")
    candidates = [path for path in by_basename.get(os.path.basename(name), [])
                  if path == direct or ("/" + path).endswith("/" + name)]
    if not candidates:
        return None
    if direct in candidates:
        return direct
    return max(candidates, key=lambda path: (common_prefix_length(includer, path), path))


def includes_between_layers(root):
    files = list(source_files(root))
    by_basename = defaultdict(list)
    for path in files:
        by_basename[os.path.basename(path)].append(path)
    for path in files:
        source_layer = layer_of(path)
        if source_layer is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as file:
            text = file.read()
        for line, name in quoted_includes(text):
            target = resolve(path, name, by_basename)
            target_layer = layer_of(target) if target else None
            if target_layer is not None and target_layer != source_layer:
                yield path, line, name, source_layer, target_layer


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 and not argv[1].startswith("-") else
                           os.path.join(os.path.dirname(__file__), ".."))
    crossings = list(includes_between_layers(root))
    if "--counts" in argv:
        counts = Counter((source, target) for _, _, _, source, target in crossings)
        for (source, target), count in sorted(counts.items()):
            print(f"{source} -> {target}: {count}")
        return 0
    allowed = {layer: reachable(layer) for layer in LAYERS}
    wrong = [c for c in crossings if c[3] not in UNRESTRICTED and c[4] not in allowed[c[3]]]
    for path, line, name, source, target in wrong:
        print(f'{path}:{line}: includes "{name}" ({source} -> {target})')
    if wrong:
        print(f"{len(wrong)} includes cross a layer the wrong way")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
