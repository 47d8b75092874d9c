#!/usr/bin/env python3
"""Finds include cycles between the files of one folder.

A header and its source are one unit (setting.h and setting.cpp are "setting"), so a source
that includes a header whose own source includes the first header back is a cycle too. Only
includes in quotes that name a file of the repository count. Prints each cycle and exits 1
when there is one; exits 0 and prints nothing when there is none.

Usage: tools/check-include-cycles.py [ROOT]   (ROOT: the repository, by default this
script's parent folder)
"""
import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")
SKIPPED_FOLDERS = {".git", "build"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units_of(root):
    """Maps each folder (relative to root) to {unit: set of included files}."""
    folders = {}
    for here, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("build")]
        folder = os.path.relpath(here, root)
        for name in files:
            if not name.endswith(SOURCE_ENDINGS):
                continue
            unit = os.path.splitext(name)[0]
            with open(os.path.join(here, name), encoding="utf-8", errors="replace") as f:
                included = set(INCLUDE.findall(f.read()))
            folders.setdefault(folder, {}).setdefault(unit, set()).update(included)
    return folders


def edges_of(folder, units):
    """The unit graph of one folder: an include of "folder/x.h" is an edge to unit x."""
    prefix = "" if folder == "." else folder.replace(os.sep, "/") + "/"
    graph = {}
    for unit, included in units.items():
        targets = set()
        for path in included:
            if not path.startswith(prefix):
                continue
            rest = path[len(prefix):]
            if "/" in rest:
                continue
            target = os.path.splitext(rest)[0]
            if target in units and target != unit:
                targets.add(target)
        graph[unit] = targets
    return graph


def cycles_of(graph):
    """The strongly connected components with more than one unit (Tarjan), each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph[node]):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failed = False
    for folder, units in sorted(units_of(root).items()):
        for cycle in cycles_of(edges_of(folder, units)):
            failed = True
            print(f"include cycle in {folder}/: {' <-> '.join(cycle)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
