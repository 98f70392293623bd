#!/usr/bin/env python3
"""Checks the layers of layers.txt against the source and the build.

  check_layers.py <source dir> <library graph>

The library graph is the file the build writes (library_graph.txt in the
build tree). Fails, naming each offence, when
  - a file of a layer includes a header of a higher layer;
  - a library lists a library of a higher layer, or the libraries it lists
    form a cycle;
  - a library's archive uses a symbol that a library of a higher layer
    defines, or the archives' uses form a cycle.
"""
import collections
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = ('.cpp', '.c', '.h')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers(path):
    """The layers lowest first, and each listed path with its layer's index."""
    names, prefixes = [], {}
    with open(path) as f:
        for line in f:
            line = line.split('#', 1)[0].split()
            if not line:
                continue
            names.append(line[0])
            for p in line[1:]:
                prefixes[p.rstrip('/')] = len(names) - 1
    return names, prefixes


def layer_of(path, prefixes):
    """The layer index of a source-relative path, None when in no layer."""
    best, at = None, -1
    for p, i in prefixes.items():
        if (path == p or path.startswith(p + '/')) and len(p) > at:
            best, at = i, len(p)
    return best


def check_includes(root, names, prefixes, offences):
    tops = {p.split('/')[0] for p in prefixes}
    for top in sorted(tops):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root)
                own = layer_of(rel, prefixes)
                if own is None:
                    continue
                with open(full, errors='replace') as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        target = m.group(1)
                        beside = os.path.relpath(os.path.join(folder, target), root)
                        if os.path.exists(os.path.join(root, beside)):
                            target = beside
                        theirs = layer_of(target, prefixes)
                        if theirs is None:
                            if '/' in target:
                                offences.append(f'include: {rel}:{number} ({names[own]}) includes {target}, '
                                                f'which is in no layer')
                        elif theirs > own:
                            offences.append(f'include: {rel}:{number} ({names[own]}) includes {target} '
                                            f'({names[theirs]}, a higher layer)')


def read_graph(path, names, prefixes, offences):
    """Each library of a layer: its layer, archive and listed libraries."""
    libraries = {}
    with open(path) as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            if len(fields) != 5:
                continue
            name, archive, folder, sources, deps = fields
            layers = {layer_of(s, prefixes) for s in sources.split()} or {layer_of(folder, prefixes)}
            if None in layers and len(layers) == 1:
                continue  # a test or tool library: above every layer
            if len(layers) != 1 or None in layers:
                spread = ', '.join(sorted(names[i] if i is not None else 'no layer' for i in layers))
                offences.append(f'library: {name} has sources in several layers ({spread})')
                continue
            libraries[name] = (layers.pop(), archive, deps.split())
    return libraries


def cycles(edges):
    """The strongly connected sets of more than one node (Tarjan)."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def check_edges(kind, edges, libraries, names, offences, detail=lambda a, b: ''):
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if b not in libraries:
                continue
            if libraries[b][0] > libraries[a][0]:
                offences.append(f'{kind}: {a} ({names[libraries[a][0]]}) {"lists" if kind == "link" else "uses"} '
                                f'{b} ({names[libraries[b][0]]}, a higher layer){detail(a, b)}')
    for group in cycles({a: {b for b in bs if b in libraries} for a, bs in edges.items()}):
        offences.append(f'{kind}: the libraries {", ".join(group)} form a cycle')


def archive_symbols(archive):
    """The symbols an archive defines and those it leaves undefined."""
    defined, undefined = set(), collections.defaultdict(set)
    out = subprocess.run(['nm', '-A', '-C', '-g', archive], capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r'.*?\.a:([^:]+):\s*([0-9a-f]*)\s+(\w)\s+(.*)$', line)
        if not m:
            continue
        obj, _, kind, symbol = m.groups()
        if kind == 'U':
            undefined[symbol].add(obj)
        elif kind not in 'VvWw':  # weak (inline) definitions belong to every user
            defined.add(symbol)
    return defined, undefined


def check_symbols(libraries, names, offences):
    definer, uses = {}, {}
    for name, (_, archive, _) in sorted(libraries.items()):
        if not os.path.exists(archive):
            offences.append(f'symbols: {name} has no archive {archive} (build first)')
            continue
        defined, undefined = archive_symbols(archive)
        for s in defined:
            definer.setdefault(s, name)
        uses[name] = undefined
    edges, examples = collections.defaultdict(set), collections.defaultdict(list)
    for name, undefined in uses.items():
        for s, objs in sorted(undefined.items()):
            d = definer.get(s)
            if d and d != name:
                edges[name].add(d)
                examples[(name, d)].append(f'{s} in {sorted(objs)[0]}')

    def detail(a, b):
        e = examples[(a, b)]
        return f': {len(e)} symbols, e.g. ' + '; '.join(e[:4])

    check_edges('symbols', edges, libraries, names, offences, detail)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, graph = sys.argv[1], sys.argv[2]
    names, prefixes = read_layers(os.path.join(root, 'layers.txt'))
    offences = []
    check_includes(root, names, prefixes, offences)
    libraries = read_graph(graph, names, prefixes, offences)
    check_edges('link', {n: set(deps) for n, (_, _, deps) in libraries.items()}, libraries, names, offences)
    check_symbols(libraries, names, offences)
    for o in offences:
        print(o)
    print(f'{len(offences)} offences against the layers of layers.txt' if offences else
          f'the {len(libraries)} libraries keep the {len(names)} layers of layers.txt')
    return 1 if offences else 0


if __name__ == '__main__':
    sys.exit(main())
