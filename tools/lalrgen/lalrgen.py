#!/usr/bin/env python3
"""LALR(1) parse tables from a grammar source, written as a C++ header.

Grammar source, one declaration or rule per line ('#' starts a comment):
  %token NAME NUMBER        a terminal and its token number
  %start symbol             the goal
  %expect N                 the number of shift/reduce conflicts allowed
                            (each is resolved by shifting)
  N lhs : sym sym ...       rule N (numbers as the parser's actions know them)
  N lhs : a | b | ...       rules N, N+1, ... with one symbol each

Rule 0 ($accept : start END_OF_INPUT) is made here. The token named error
(number 256) is the error token of the recovery scheme.

Each state reduces by default by its most frequent reduction; a state whose
only action is that default reduces without a lookahead.
"""
import sys
from collections import defaultdict


def fail(msg):
    sys.stderr.write("lalrgen: %s\n" % msg)
    sys.exit(1)


def read_grammar(path):
    tokens = {}
    rules = {}
    start = None
    expect = 0
    for lineno, raw in enumerate(open(path), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == "%token":
            tokens[words[1]] = int(words[2])
        elif words[0] == "%start":
            start = words[1]
        elif words[0] == "%expect":
            expect = int(words[1])
        else:
            if len(words) < 3 or words[2] != ":":
                fail("%s:%d: expected 'N lhs : symbols'" % (path, lineno))
            number, lhs, rhs = int(words[0]), words[1], words[3:]
            alts = [[]]
            for w in rhs:
                if w == "|":
                    alts.append([])
                else:
                    alts[-1].append(w)
            if len(alts) > 1 and any(len(a) != 1 for a in alts):
                fail("%s:%d: alternatives must be single symbols" % (path, lineno))
            for i, alt in enumerate(alts):
                if number + i in rules:
                    fail("%s:%d: rule %d given twice" % (path, lineno, number + i))
                rules[number + i] = (lhs, alt)
    if start is None:
        fail("no %start")
    return tokens, rules, start, expect


def build(tokens, rules, start):
    eof = "END_OF_INPUT"
    tokens.setdefault(eof, 0)
    rules[0] = ("$accept", [start, eof])
    nonterms = sorted({lhs for lhs, _ in rules.values()})
    for n, (lhs, rhs) in rules.items():
        for s in rhs:
            if s not in tokens and s not in nonterms:
                fail("rule %d: unknown symbol %s" % (n, s))
    by_lhs = defaultdict(list)
    for n in sorted(rules):
        by_lhs[rules[n][0]].append(n)

    # FIRST sets and nullable.
    nullable = set()
    first = {t: {t} for t in tokens}
    for nt in nonterms:
        first[nt] = set()
    changed = True
    while changed:
        changed = False
        for n, (lhs, rhs) in rules.items():
            before = len(first[lhs]), lhs in nullable
            all_null = True
            for s in rhs:
                first[lhs] |= first[s]
                if s not in nullable:
                    all_null = False
                    break
            if all_null:
                nullable.add(lhs)
            if (len(first[lhs]), lhs in nullable) != before:
                changed = True

    def first_of(seq, la):
        out = set()
        for s in seq:
            out |= first[s]
            if s not in nullable:
                return out
        out.add(la)
        return out

    def closure(items):
        todo = list(items)
        result = set(items)
        while todo:
            rule, dot, la = todo.pop()
            rhs = rules[rule][1]
            if dot < len(rhs) and rhs[dot] in by_lhs:
                for b in first_of(rhs[dot + 1:], la):
                    for r in by_lhs[rhs[dot]]:
                        item = (r, 0, b)
                        if item not in result:
                            result.add(item)
                            todo.append(item)
        return frozenset(result)

    def goto(items, sym):
        moved = [(r, d + 1, la) for r, d, la in items
                 if d < len(rules[r][1]) and rules[r][1][d] == sym]
        return closure(moved) if moved else None

    # Canonical LR(1) collection, then states merged by their LR(0) cores.
    start_state = closure([(0, 0, eof)])
    states = [start_state]
    index = {start_state: 0}
    edges = {}
    symbols = list(tokens) + nonterms
    i = 0
    while i < len(states):
        for sym in symbols:
            g = goto(states[i], sym)
            if g is None:
                continue
            if g not in index:
                index[g] = len(states)
                states.append(g)
            edges[(i, sym)] = index[g]
        i += 1

    def core(state):
        return frozenset((r, d) for r, d, _ in state)

    core_index = {}
    merged = []
    state_of = {}
    for i, s in enumerate(states):
        c = core(s)
        if c not in core_index:
            core_index[c] = len(merged)
            merged.append(set())
        merged[core_index[c]] |= s
        state_of[i] = core_index[c]
    trans = {}
    for (i, sym), j in edges.items():
        trans[(state_of[i], sym)] = state_of[j]
    return merged, trans, nonterms


def tables(tokens, rules, merged, trans, nonterms, expect):
    conflicts = 0
    notes = []
    actions = []   # per state: {token: ('s', state) | ('r', rule) | ('a',)}
    for i, items in enumerate(merged):
        act = {}
        for t in tokens:
            if (i, t) in trans:
                act[t] = ("s", trans[(i, t)])
        for r, d, la in sorted(items):
            if d != len(rules[r][1]):
                continue
            if r == 0:
                continue
            old = act.get(la)
            if old is None:
                act[la] = ("r", r)
            elif old[0] == "s":
                conflicts += 1
                notes.append("state %d: shift/reduce on %s (rule %d), shifting" % (i, la, r))
            elif old[1] != r:
                fail("state %d: reduce/reduce on %s (rules %d and %d)" % (i, la, old[1], r))
        for r, d, la in items:
            if r == 0 and d == 1:
                act[rules[0][1][1]] = ("a",)
        actions.append(act)
    if conflicts != expect:
        for n in notes:
            sys.stderr.write("lalrgen: %s\n" % n)
        fail("%d shift/reduce conflicts, %d expected" % (conflicts, expect))
    return actions


def emit(out, tokens, rules, merged, trans, nonterms, actions, source):
    rule_numbers = sorted(rules)
    last_rule = rule_numbers[-1]
    nt_index = {nt: i for i, nt in enumerate(nonterms)}
    w = out.write
    w("// Generated by tools/lalrgen from %s: do not edit.\n" % source)
    w("#pragma once\n\n#include <cstdint>\n\nnamespace lalr {\n\n")
    w("constexpr int kStateCount = %d;\n" % len(merged))
    w("constexpr int kRuleCount = %d;\n" % (last_rule + 1))
    w("constexpr int kNonterminalCount = %d;\n" % len(nonterms))
    w("constexpr int kStartState = 0;\n\n")
    w("// An action: shift to state v (v >= 0), reduce by rule -v - 1, or accept.\n")
    w("constexpr int16_t kAccept = INT16_MIN;\n")
    w("struct Action {\n  int16_t token;\n  int16_t value;\n};\n\n")
    entries = []
    starts = []
    defaults = []
    for i, act in enumerate(actions):
        reductions = defaultdict(int)
        for t, a in act.items():
            if a[0] == "r":
                reductions[a[1]] += 1
        default = -1
        if reductions:
            default = max(sorted(reductions), key=lambda r: reductions[r])
        starts.append(len(entries))
        for t in sorted(act, key=lambda t: -tokens[t]):
            a = act[t]
            if a[0] == "r" and a[1] == default:
                continue
            v = a[1] if a[0] == "s" else (-a[1] - 1 if a[0] == "r" else "kAccept")
            entries.append((tokens[t], v, t))
        defaults.append(default)
    starts.append(len(entries))
    w("// Per state its actions, tokens in descending order.\n")
    w("constexpr Action kActions[] = {\n")
    for tok, v, name in entries:
        w("    {%d, %s},  // %s\n" % (tok, v, name))
    w("};\n")
    w("constexpr int16_t kActionStart[kStateCount + 1] = {%s};\n" % ", ".join(map(str, starts)))
    w("// Per state the rule reduced when no action matches, -1 = none.\n")
    w("constexpr int16_t kDefaultRule[kStateCount] = {%s};\n\n" % ", ".join(map(str, defaults)))
    # Gotos: per nonterminal the from-states and targets, with a default.
    gstarts, gentries, gdefaults = [], [], []
    for nt in nonterms:
        targets = sorted((i, j) for (i, sym), j in trans.items() if sym == nt)
        counts = defaultdict(int)
        for _, j in targets:
            counts[j] += 1
        default = max(sorted(counts), key=lambda j: counts[j]) if counts else -1
        gstarts.append(len(gentries))
        for i, j in sorted(targets, reverse=True):
            if j != default:
                gentries.append((i, j))
        gdefaults.append(default)
    gstarts.append(len(gentries))
    w("struct Goto {\n  int16_t from;\n  int16_t to;\n};\n")
    w("constexpr Goto kGotos[] = {%s};\n" % ", ".join("{%d, %d}" % g for g in gentries))
    w("constexpr int16_t kGotoStart[kNonterminalCount + 1] = {%s};\n" % ", ".join(map(str, gstarts)))
    w("constexpr int16_t kGotoDefault[kNonterminalCount] = {%s};\n\n" % ", ".join(map(str, gdefaults)))
    lhs = []
    lens = []
    for r in range(last_rule + 1):
        if r in rules:
            lhs.append(str(nt_index[rules[r][0]]))
            lens.append(str(len(rules[r][1])))
        else:
            lhs.append("-1")
            lens.append("0")
    w("// Per rule its left side (a nonterminal index, -1 = no such rule) and length.\n")
    w("constexpr int16_t kRuleLhs[kRuleCount] = {%s};\n" % ", ".join(lhs))
    w("constexpr int8_t kRuleLength[kRuleCount] = {%s};\n\n" % ", ".join(lens))
    w("constexpr const char* kNonterminalNames[kNonterminalCount] = {%s};\n\n" %
      ", ".join('"%s"' % n for n in nonterms))
    w("}  // namespace lalr\n")


def main():
    if len(sys.argv) != 3:
        fail("usage: lalrgen.py grammar output.h")
    tokens, rules, start, expect = read_grammar(sys.argv[1])
    merged, trans, nonterms = build(tokens, rules, start)
    actions = tables(tokens, rules, merged, trans, nonterms, expect)
    with open(sys.argv[2], "w") as out:
        emit(out, tokens, rules, merged, trans, nonterms, actions, sys.argv[1].split("/")[-1])


if __name__ == "__main__":
    main()
