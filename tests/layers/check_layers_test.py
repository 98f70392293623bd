#!/usr/bin/env python3
"""The layer check against small trees: each offence is named, a tree that
keeps its layers passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), '..', '..', 'tools', 'layers', 'check_layers.py')

LAYERS = 'low    low\nmid    mid mid/top.h\nhigh   high\n'


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        f.write(text)


def archive(root, name, source):
    """A static library of one C file."""
    c = os.path.join(root, name + '.c')
    with open(c, 'w') as f:
        f.write(source)
    obj = os.path.join(root, name + '.o')
    subprocess.run(['cc', '-c', c, '-o', obj], check=True)
    lib = os.path.join(root, 'lib' + name + '.a')
    subprocess.run(['ar', 'rcs', lib, obj], check=True)
    return lib


class LayerCheckTest(unittest.TestCase):
    def run_check(self, includes, links, symbols):
        """includes: (file, header) pairs; links: (library, listed) pairs;
        symbols: library -> (defined, used) function names."""
        with tempfile.TemporaryDirectory() as root:
            write(root, 'layers.txt', LAYERS)
            for f, header in includes:
                write(root, f, f'#include "{header}"\n')
            lines = []
            for lib in ('low', 'mid', 'high'):
                defined, used = symbols.get(lib, ((), ()))
                text = ''.join(f'void {u}(void);\n' for u in used)
                text += ''.join(f'void {d}(void) {{ {" ".join(u + "();" for u in used)} }}\n' for d in defined)
                path = archive(root, lib, text or 'int unused;\n')
                deps = ' '.join(b for a, b in links if a == lib)
                write(root, f'{lib}/{lib}.cpp', '')
                lines.append(f'{lib}\t{path}\t{lib}\t{lib}/{lib}.cpp\t{deps}\n')
            write(root, 'graph.txt', ''.join(lines))
            r = subprocess.run([sys.executable, CHECK, root, os.path.join(root, 'graph.txt')],
                               capture_output=True, text=True)
            return r.returncode, r.stdout

    def test_offences_are_named(self):
        cases = [
            # (what, includes, links, symbols, expected line)
            ('an include of a higher layer', [('low/a.cpp', 'high/b.h')], [], {},
             'include: low/a.cpp:1 (low) includes high/b.h (high, a higher layer)'),
            ('a file listed on its own is of its layer', [('low/a.h', 'mid/top.h')], [], {},
             'include: low/a.h:1 (low) includes mid/top.h (mid, a higher layer)'),
            ('a header in no layer', [('mid/a.cpp', 'elsewhere/b.h')], [], {},
             'include: mid/a.cpp:1 (mid) includes elsewhere/b.h, which is in no layer'),
            ('a higher library listed', [], [('low', 'high')], {},
             'link: low (low) lists high (high, a higher layer)'),
            ('listed libraries in a cycle', [], [('low', 'mid'), ('mid', 'low')], {},
             'link: the libraries low, mid form a cycle'),
            ('a symbol of a higher library used', [], [], {'mid': (['mid_f'], ['high_f']), 'high': (['high_f'], [])},
             'symbols: mid (mid) uses high (high, a higher layer): 1 symbols, e.g. high_f in mid.o'),
        ]
        for what, includes, links, symbols, expected in cases:
            with self.subTest(what):
                code, out = self.run_check(includes, links, symbols)
                self.assertEqual(1, code, out)
                self.assertIn(expected, out.splitlines())

    def test_a_tree_that_keeps_its_layers_passes(self):
        code, out = self.run_check(
            [('high/a.cpp', 'low/b.h'), ('mid/a.cpp', 'mid/top.h'), ('high/c.cpp', 'c_beside.h')],
            [('high', 'mid'), ('mid', 'low')],
            {'low': (['low_f'], []), 'mid': (['mid_f'], ['low_f']), 'high': (['high_f'], ['mid_f', 'low_f'])})
        self.assertEqual(0, code, out)


if __name__ == '__main__':
    unittest.main()
