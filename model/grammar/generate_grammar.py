#!/usr/bin/env python3
"""Builds the item-type grammar block and its companion tables from the
readable sources in resources/grammar/.

usage: generate_grammar.py <source dir> <output dir>

Writes into the output dir:
  item_type_codes.h    the symbolic names of the type codes
  grammar_data.cpp     the grammar block (resource 260), the type-name
                       resource (265), the value-kind table, the choice
                       lists and their table, and the data-kind table
"""

import os
import re
import sys

BLOCK_SIZE = 23488
TYPE_COUNT = 456
RECORD_SIZE = 18
NAME_RECORD = 26
NAME_RECORDS = 440

FLAGS = {
    # byte A (+10)
    'design': ('A', 0x01), 'own-segment': ('A', 0x02), 'multiline': ('A', 0x04),
    'window': ('A', 0x08), 'vertical': ('A', 0x10), 'actions': ('A', 0x20),
    'classdef': ('A', 0x40), 'scope': ('A', 0x80),
    # byte B (+11)
    'property-record': ('B', 0x01), 'code-line': ('B', 0x02), 'packed': ('B', 0x04),
    'resource-id': ('B', 0x08), 'display': ('B', 0x10), 'object-function': ('B', 0x20),
    'inheritable': ('B', 0x40), 'template': ('B', 0x80),
    # word C (+12)
    'compiled': ('C', 0x01), 'declares': ('C', 0x02), 'globals': ('C', 0x04),
    'contents': ('C', 0x08), 'action-block': ('C', 0x10), 'inst-var-map': ('C', 0x20),
}
VALUE_KINDS = {'TEXT': 1, 'INT': 2, 'LIST': 5}
SYNTAX = {'ext-param': 2, 'statement': 4, 'declaration': 5, 'format': 6}
LIST_FIELDS = ('fixed', 'addable', 'attrs', 'kinds')


class GrammarError(Exception):
    pass


def fail(where, msg):
    raise GrammarError(f'{where}: {msg}')


def strip_comment(line):
    # '#' starts a comment outside quotes.
    out, quoted = [], False
    for ch in line:
        if ch == '"':
            quoted = not quoted
        elif ch == '#' and not quoted:
            break
        out.append(ch)
    return ''.join(out).rstrip()


def read_data_kinds(path):
    kinds = {}
    for n, raw in enumerate(open(path, encoding='ascii'), 1):
        line = strip_comment(raw)
        if not line.strip():
            continue
        f = line.split()
        if len(f) != 4:
            fail(f'{path}:{n}', 'expected: code name written-as-data fixed-size')
        code = int(f[0])
        if code in kinds:
            fail(f'{path}:{n}', f'kind {code} given twice')
        kinds[code] = (f[1], int(f[2]), int(f[3]))
    if sorted(kinds) != list(range(len(kinds))):
        fail(path, 'kind codes must run from 0 without gaps')
    return kinds


def read_types(paths, kind_codes):
    types = {}
    for path in paths:
        cur = None
        last_field = None
        for n, raw in enumerate(open(path, encoding='latin-1'), 1):
            where = f'{path}:{n}'
            line = strip_comment(raw)
            if not line.strip():
                continue
            indent = len(line) - len(line.lstrip(' '))
            words = line.split()
            if indent == 0:
                if len(words) != 2 or not words[1].isdigit():
                    fail(where, 'expected: Name code')
                name, code = words[0], int(words[1])
                if not 1 <= code < TYPE_COUNT:
                    fail(where, f'code {code} outside 1..{TYPE_COUNT - 1}')
                if code in types:
                    fail(where, f'code {code} given twice')
                cur = dict(name=name, code=code, keyword=None, value=0, list=0,
                           default=0, syntax=0, A=0, B=0, C=0, where=where,
                           fixed=[], addable=[], attrs=[], kinds=[])
                types[code] = cur
                last_field = None
                continue
            if cur is None:
                fail(where, 'field outside an entry')
            if indent >= 4:
                if last_field not in LIST_FIELDS + ('flags',):
                    fail(where, 'continuation line after a field that takes one value')
                field, args = last_field, words
            else:
                field, args = words[0], words[1:]
                if field in LIST_FIELDS and cur[field]:
                    fail(where, f'{field} given twice')
            last_field = field
            if field == 'keyword':
                m = re.fullmatch(r'\s*keyword "([^"]*)"', line)
                if not m:
                    fail(where, 'expected: keyword "text"')
                cur['keyword'] = m.group(1)
            elif field == 'value':
                if len(args) != 1 or args[0] not in VALUE_KINDS:
                    fail(where, 'value kind must be TEXT, INT or LIST')
                cur['value'] = VALUE_KINDS[args[0]]
            elif field in ('list', 'default'):
                if len(args) != 1:
                    fail(where, f'{field} takes one number')
                cur[field] = int(args[0], 0)
            elif field == 'syntax':
                if len(args) != 1 or args[0] not in SYNTAX:
                    fail(where, 'unknown syntax class')
                cur['syntax'] = SYNTAX[args[0]]
            elif field == 'flags':
                for a in args:
                    if a not in FLAGS:
                        fail(where, f'unknown flag {a}')
                    byte, bit = FLAGS[a]
                    cur[byte] |= bit
            elif field == 'kinds':
                for a in args:
                    if a not in kind_codes:
                        fail(where, f'unknown data kind {a}')
                    cur['kinds'].append(kind_codes[a])
            elif field in LIST_FIELDS:
                cur[field].extend(args)
            else:
                fail(where, f'unknown field {field}')
    missing = [c for c in range(1, TYPE_COUNT) if c not in types]
    if missing:
        fail('grammar', f'no entry for codes {missing[:10]}...')
    by_name = {}
    for t in types.values():
        if t['name'] in by_name:
            fail(t['where'], f"name {t['name']} given twice")
        by_name[t['name']] = t['code']
    for t in types.values():
        for field in ('fixed', 'addable', 'attrs'):
            codes = []
            for name in t[field]:
                if name not in by_name:
                    fail(t['where'], f'{field}: unknown type {name}')
                codes.append(by_name[name])
            t[field] = codes
        if t['keyword'] is not None and len(t['keyword']) > 255:
            fail(t['where'], 'keyword too long')
        for v in ('list', 'default', 'syntax'):
            if not 0 <= t[v] <= 255:
                fail(t['where'], f'{v} outside a byte')
    return types


def read_choice_lists(path, kind_codes):
    lists = {}
    cur = None
    for n, raw in enumerate(open(path, encoding='latin-1'), 1):
        where = f'{path}:{n}'
        line = strip_comment(raw)
        if not line.strip():
            continue
        if not line.startswith(' '):
            f = line.split()
            if f[0] != 'list' or len(f) < 2:
                fail(where, 'expected: list N [inherit] [free KIND]')
            lid = int(f[1])
            if lid in lists:
                fail(where, f'list {lid} given twice')
            cur = dict(inherit=False, free=0, entries=[])
            lists[lid] = cur
            rest = f[2:]
            while rest:
                if rest[0] == 'inherit':
                    cur['inherit'] = True
                    rest = rest[1:]
                elif rest[0] == 'free' and len(rest) > 1 and rest[1] in kind_codes:
                    cur['free'] = kind_codes[rest[1]]
                    rest = rest[2:]
                else:
                    fail(where, f'unknown list attribute {rest[0]}')
            continue
        if cur is None:
            fail(where, 'entry outside a list')
        m = re.fullmatch(r'\s+"([^"]*)"\s+(\S+)', line)
        if m:
            cur['entries'].append((m.group(1), int(m.group(2), 0)))
            continue
        m = re.fullmatch(r'\s+link\s+(\d+)', line)
        if m:
            cur['entries'].append((None, int(m.group(1))))
            continue
        fail(where, 'expected: "text" value, or link N')
    if sorted(lists) != list(range(len(lists))):
        fail(path, 'list ids must run from 0 without gaps')
    for lid, l in lists.items():
        for text, value in l['entries']:
            if text is None and value not in lists:
                fail(path, f'list {lid} links to unknown list {value}')
    return lists


class Block:
    """The grammar block being laid out: the records first, then every
    type's lists and texts, each stored for its own type."""

    def __init__(self):
        self.data = bytearray(TYPE_COUNT * RECORD_SIZE)

    def add(self, chunk):
        at = len(self.data)
        self.data += chunk
        return at


def child_list(codes):
    out = bytearray()
    for c in codes:
        out += bytes((c & 0xFF, c >> 8, 0))
    return out + b'\0\0'  # the ending zero type word


def build_block(types):
    blk = Block()
    recs = [types[c] for c in range(1, TYPE_COUNT)]
    offs = {}
    for t in recs:
        offs[t['code']] = {f: blk.add(child_list(t[f])) for f in ('fixed', 'addable', 'attrs')}
    for t in recs:
        offs[t['code']]['kinds'] = blk.add(bytes(t['kinds']) + b'\0')
    for t in recs:
        kw = (t['keyword'] or '').encode('latin-1')
        offs[t['code']]['keyword'] = blk.add(kw + b'\0')
    if len(blk.data) > BLOCK_SIZE:
        fail('grammar', f'block needs {len(blk.data)} bytes, more than {BLOCK_SIZE}')
    blk.data += bytes(BLOCK_SIZE - len(blk.data))
    d = blk.data

    def put16(at, v):
        d[at] = v & 0xFF
        d[at + 1] = v >> 8

    for t in recs:
        o = offs[t['code']]
        r = RECORD_SIZE * t['code']
        d[r] = len((t['keyword'] or '').encode('latin-1'))
        put16(r + 1, o['keyword'])
        d[r + 3] = t['list']
        d[r + 4] = t['default']
        d[r + 5] = t['syntax']
        put16(r + 6, o['fixed'])
        put16(r + 8, o['addable'])
        d[r + 10] = t['A']
        d[r + 11] = t['B']
        put16(r + 12, t['C'])
        put16(r + 14, o['attrs'])
        put16(r + 16, o['kinds'])
    return bytes(d)


def build_names(types):
    out = bytearray(NAME_RECORD * NAME_RECORDS)
    names = {0: 'Clone'}
    names.update({c: t['name'] for c, t in types.items()})
    for rec in range(NAME_RECORDS):
        code = rec if rec <= 301 else (302 if rec == 439 else rec + 1)
        raw = names[code].encode('ascii')
        if len(raw) >= NAME_RECORD:
            fail('grammar', f'name {names[code]} too long for its record')
        out[rec * NAME_RECORD:rec * NAME_RECORD + len(raw)] = raw
    return bytes(out)


def c_bytes(data, indent='  '):
    lines = []
    for i in range(0, len(data), 16):
        lines.append(indent + ', '.join(f'0x{b:02X}' for b in data[i:i + 16]) + ',')
    return '\n'.join(lines)


def c_string(text):
    out = []
    for ch in text.encode('latin-1'):
        if ch in (0x22, 0x5C):
            out.append('\\' + chr(ch))
        elif 0x20 <= ch < 0x7F:
            out.append(chr(ch))
        else:
            out.append(f'\\{ch:03o}')
    return '"' + ''.join(out) + '"'


def write_if_changed(path, text):
    if os.path.exists(path) and open(path, encoding='latin-1').read() == text:
        return
    with open(path, 'w', encoding='latin-1') as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    try:
        kinds = read_data_kinds(os.path.join(src, 'data_kinds.txt'))
        kind_codes = {name: code for code, (name, _, _) in kinds.items()}
        grammar_files = sorted(os.path.join(src, f) for f in os.listdir(src) if f.endswith('.grammar'))
        types = read_types(grammar_files, kind_codes)
        lists = read_choice_lists(os.path.join(src, 'choice_lists.txt'), kind_codes)
        for t in types.values():
            if t['list'] not in lists:
                fail(t['where'], f"unknown choice list {t['list']}")
        block = build_block(types)
        names = build_names(types)
    except GrammarError as e:
        sys.exit(f'generate_grammar: {e}')

    h = ['// Generated from resources/grammar by generate_grammar.py; do not edit.',
         '#pragma once', '', '#include "platform/kernel/wintypes.h"', '',
         '// The item type codes by their symbolic names.', 'namespace itype {',
         'inline constexpr WORD Clone = 0;']
    h += [f"inline constexpr WORD {types[c]['name']} = {c};" for c in range(1, TYPE_COUNT)]
    h += ['}  // namespace itype', '']
    write_if_changed(os.path.join(out, 'item_type_codes.h'), '\n'.join(h))

    c = ['// Generated from resources/grammar by generate_grammar.py; do not edit.',
         '#include "model/grammar/grammar_tables.h"', '']
    c += [f'const BYTE kGrammarResource[{BLOCK_SIZE}] = {{', c_bytes(block), '};', '']
    c += [f'const BYTE kItemTypeNamesResource[{len(names)}] = {{', c_bytes(names), '};', '']
    vk = bytes(types[i]['value'] if i in types else 0 for i in range(TYPE_COUNT))
    c += [f'const BYTE kItemValueKind[{TYPE_COUNT}] = {{', c_bytes(vk), '};', '']
    for lid in range(len(lists)):
        l = lists[lid]
        c.append(f'static ChoiceEntry choiceList{lid}[] = {{')
        if l['inherit']:
            c.append('  {kChoiceInheritMarker, 399},')
        for text, value in l['entries']:
            if text is None:
                c.append(f'  {{kChoiceLinkMarker, {value}}},')
            else:
                c.append(f'  {{{c_string(text)}, {value}}},')
        c += ['  {nullptr, 0},', '};']
    c += ['', f'ChoiceListTableEntry g_choiceListTable[{len(lists)}] = {{']
    c += [f"  {{choiceList{lid}, {lists[lid]['free']}}}," for lid in range(len(lists))]
    c += ['};', '', f'const DataKindInfo kDataKindTable[{len(kinds)}] = {{']
    c += [f'  {{{c_string(n)}, {w}, {s}}},' for n, w, s in (kinds[k] for k in range(len(kinds)))]
    c += ['};', '']
    write_if_changed(os.path.join(out, 'grammar_data.cpp'), '\n'.join(c))


if __name__ == '__main__':
    main()
