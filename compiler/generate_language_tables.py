#!/usr/bin/env python3
"""Builds the language tables (built-in functions, system variables, system
constants) from the readable sources in resources/language/ into a resource
script of RCDATA resources 262, 263, 264, 270, 271 and 272.

usage: generate_language_tables.py <source dir> <output .rc>

Layouts (all words little-endian, 16 bits):
  262-264  per built-in: name, 0, number, result type, result subtype,
           (type, subtype) per parameter, 0x7FFF; each list ends with a
           further 0x7FFF
  270      per variable: name, 0, item type, extra (1 = array)
  271-272  per constant: name, 0, item type, value text, 0
"""

import re
import sys

FIRST_NUMBER, LAST_NUMBER = 1, 617
EMPTY_NUMBERS = range(227, 241)
LIST_RANGES = {262: (1, 226), 263: (241, 450), 264: (451, 617)}
CONSTANT_LISTS = (271, 272)
MAX_PARAMETERS = 75
MAX_NAME = 32
END_WORD = 0x7FFF

# Signature types: (type letter, subtype C type).
TYPES = {
    'Boolean': ('N', 22), 'Byte': ('U', 24), 'Int': ('U', 25), 'Word': ('U', 26),
    'Long': ('U', 27), 'DWord': ('U', 28), 'Number': ('U', 31), 'Number[]': ('U', 54),
    'String': ('a', 34), 'HString': ('a', 33), 'String[]': ('a', 54),
    'DateTime': ('O', 32), 'Window': ('c', 35), 'SqlHandle': ('`', 36),
    'FileHandle': ('P', 55), 'Template': ('b', 53),
    # A template, or a Number that names a system object by its id.
    'TemplateOrLong': ('b', 27),
}
RECEIVE_TYPES = {
    'Boolean': ('X', 38), 'Byte': ('\\', 40), 'Int': ('\\', 41), 'Word': ('\\', 42),
    'Long': ('\\', 43), 'DWord': ('\\', 44), 'Number': ('\\', 47),
    'DateTime': ('Y', 48), 'String': ('^', 57), 'Window': ('_', 51),
    'SqlHandle': (']', 52), 'FileHandle': ('Z', 56),
}
# Declared types of variables and constants: the item types of their
# declarations.
ITEM_TYPES = {'Boolean': 37, 'DateTime': 58, 'Number': 172, 'String': 206, 'Window': 234}
IDENT = re.compile(r'[A-Za-z_][A-Za-z0-9_]*$')


class SourceError(Exception):
    pass


def source_lines(path):
    """Yields (line number, fields, comment) of the non-empty lines."""
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text, _, comment = line.partition('#')
            fields = text.split()
            if fields:
                yield number, fields, comment.strip()


def fail(path, number, message):
    raise SourceError(f'{path}:{number}: {message}')


def check_name(path, number, name, seen):
    if not IDENT.match(name) or len(name) > MAX_NAME:
        fail(path, number, f'"{name}" is not an identifier of at most {MAX_NAME} characters')
    if name in seen:
        fail(path, number, f'"{name}" is given twice (first at line {seen[name]})')
    seen[name] = number


def signature_type(path, number, token):
    if token.startswith('&'):
        pair = RECEIVE_TYPES.get(token[1:])
    else:
        pair = TYPES.get(token)
    if pair is None:
        fail(path, number, f'unknown type "{token}"')
    return ord(pair[0]), pair[1]


def read_builtins(path, names):
    lists = {key: [] for key in LIST_RANGES}
    numbers = {}
    current = None
    for number, fields, _ in source_lines(path):
        if fields[0] == '[list':
            current = int(fields[1].rstrip(']'))
            if current not in lists:
                fail(path, number, f'no built-in list {current}')
            continue
        if current is None:
            fail(path, number, 'an entry before the first [list N]')
        if len(fields) < 4:
            fail(path, number, 'want: name number result parameters')
        name, num_text, result, params = fields[0], fields[1], fields[2], fields[3:]
        if not num_text.isdigit():
            fail(path, number, f'"{num_text}" is not a number')
        num = int(num_text)
        low, high = LIST_RANGES[current]
        if not low <= num <= high or num in EMPTY_NUMBERS:
            fail(path, number, f'number {num} is outside list {current} ({low}-{high}, 227-240 empty)')
        if num in numbers:
            fail(path, number, f'number {num} is given twice (first at line {numbers[num]})')
        numbers[num] = number
        if params == ['-']:
            params = []
        if len(params) > MAX_PARAMETERS:
            fail(path, number, f'more than {MAX_PARAMETERS} parameters')
        if result.startswith('&') or result.endswith('[]'):
            fail(path, number, f'"{result}" cannot be a result')
        words = [num, *signature_type(path, number, result)]
        for token in params:
            words += signature_type(path, number, token)
        if name == '-':
            continue  # a number without a name in the language
        check_name(path, number, name, names)
        lists[current].append((name, words))
    return lists


def read_variables(path, names):
    entries = []
    for number, fields, _ in source_lines(path):
        if len(fields) not in (2, 3) or (len(fields) == 3 and fields[2] != 'array'):
            fail(path, number, 'want: name type [array]')
        check_name(path, number, fields[0], names)
        if fields[1] not in ITEM_TYPES:
            fail(path, number, f'unknown type "{fields[1]}"')
        entries.append((fields[0], ITEM_TYPES[fields[1]], 1 if len(fields) == 3 else 0))
    return entries


def constant_text(path, number, kind, value):
    if kind == 'String':
        if len(value) < 2 or value[0] != '"' or value[-1] != '"':
            fail(path, number, 'a String value is written in double quotes')
        return value[1:-1]
    if kind == 'DateTime':
        return value
    try:
        return str(int(value, 0))
    except ValueError:
        fail(path, number, f'"{value}" is not a number')


def read_constants(path, names):
    lists = {key: [] for key in CONSTANT_LISTS}
    current = None
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.split('#', 1)[0].strip() if '"' not in line else line.strip()
            if not text:
                continue
            if text.startswith('[list'):
                current = int(text.split()[1].rstrip(']'))
                if current not in lists:
                    fail(path, number, f'no constant list {current}')
                continue
            if current is None:
                fail(path, number, 'an entry before the first [list N]')
            parts = text.split(None, 2)
            if len(parts) != 3:
                fail(path, number, 'want: name type value')
            name, kind, value = parts
            check_name(path, number, name, names)
            if kind not in ITEM_TYPES or kind == 'Window':
                fail(path, number, f'unknown constant type "{kind}"')
            lists[current].append((name, ITEM_TYPES[kind], constant_text(path, number, kind, value)))
    return lists


def rc_string(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append('\\' + ch)
        elif ' ' <= ch <= '~':
            out.append(ch)
        else:
            out.append('\\x%02X' % ord(ch))
    return '"' + ''.join(out) + '\\0"'


def resource(number, lines):
    return [f'{number} RCDATA', 'BEGIN', *[f'  {line}' for line in lines], 'END', '']


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, output = argv[1], argv[2]
    names = {}
    try:
        builtins = read_builtins(f'{source}/builtins.txt', names)
        variables = read_variables(f'{source}/system_variables.txt', names)
        constants = read_constants(f'{source}/system_constants.txt', names)
    except SourceError as error:
        print(f'generate_language_tables: {error}', file=sys.stderr)
        return 1
    out = ['// Generated from resources/language by compiler/generate_language_tables.py.', '']
    for key, entries in builtins.items():
        lines = [f'{rc_string(name)}, ' + ', '.join(str(w) for w in words) + f', {END_WORD},'
                 for name, words in entries]
        lines.append(str(END_WORD))
        out += resource(key, lines)
    out += resource(270, [f'{rc_string(name)}, {kind}, {extra}' + (',' if i + 1 < len(variables) else '')
                          for i, (name, kind, extra) in enumerate(variables)])
    for key, entries in constants.items():
        out += resource(key, [f'{rc_string(name)}, {kind}, {rc_string(text)}' + (',' if i + 1 < len(entries) else '')
                              for i, (name, kind, text) in enumerate(entries)])
    with open(output, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
