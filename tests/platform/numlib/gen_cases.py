#!/usr/bin/env python3
"""Writes the arithmetic and conversion cases that the number tests check,
with Python's decimal module as the independent oracle.

Each line: op|arg1|arg2|expected. Expected is a decimal text, NULL, or the
name of the failure (OVERFLOW, DIVZERO, RANGE)."""
import decimal
import random
import sys
from decimal import Decimal

PREC = 22
MAX_EXP = 62
MIN_EXP = -64

ctx = decimal.Context(prec=PREC, rounding=decimal.ROUND_HALF_EVEN,
                      Emin=-999999, Emax=999999, traps=[])
exact = decimal.Context(prec=200, Emin=-999999, Emax=999999, traps=[])


def fit(v):
    """The stored value of an already rounded result, or a failure."""
    if v.is_zero():
        return "0"
    if v.adjusted() > MAX_EXP:
        return "OVERFLOW"
    if v.adjusted() < MIN_EXP:
        return "0"
    return str(v)


def rand_operand(rng, max_exp=30):
    nd = rng.choice([1, 2, 3, 5, 8, 12, 15, 19, 20, 21, 22, 22, 22])
    digits = str(rng.randrange(1, 10)) + "".join(str(rng.randrange(10)) for _ in range(nd - 1))
    exp = rng.randint(-max_exp, max_exp)
    sign = rng.choice(["", "-"])
    return Decimal(sign + digits + "E" + str(exp))


def main():
    rng = random.Random(20261227)
    out = []

    def emit(op, a, b, exp):
        out.append(f"{op}|{a}|{b}|{exp}")

    ops = {
        "add": lambda a, b: ctx.add(a, b),
        "sub": lambda a, b: ctx.subtract(a, b),
        "mul": lambda a, b: ctx.multiply(a, b),
        "div": lambda a, b: ctx.divide(a, b),
    }
    for op, fn in ops.items():
        for i in range(1500):
            a = rand_operand(rng)
            if i % 5 == 0:
                # Near cancellation and far-apart magnitudes.
                b = ctx.subtract(a, ctx.scaleb(Decimal(rng.choice([1, 5, -3])), a.adjusted() - rng.randint(18, 26)))
                if rng.random() < 0.5:
                    b = -b
            elif i % 7 == 0:
                b = ctx.scaleb(rand_operand(rng, 2), rng.randint(-60, 60))
            else:
                b = rand_operand(rng)
            if op == "div" and b.is_zero():
                continue
            if fit(b) != str(b) and not b.is_zero():
                continue  # an operand outside the stored range
            emit(op, a, b, fit(fn(a, b)))
    # Overflow, exponent edges and division by zero.
    big = Decimal("9.999999999999999999999E+62")
    emit("add", big, Decimal("1E+41"), fit(ctx.add(big, Decimal("1E+41"))))
    emit("mul", Decimal("1E+40"), Decimal("1E+30"), "OVERFLOW")
    emit("mul", Decimal("1E-40"), Decimal("1E-30"), "0")
    emit("div", Decimal("5"), Decimal("0"), "DIVZERO")
    emit("div", Decimal("1"), Decimal("3"), fit(ctx.divide(1, 3)))
    emit("div", Decimal("-2"), Decimal("3"), fit(ctx.divide(-2, 3)))

    # Sums of values whose first digits lie close: carries into a 23rd
    # digit, ties, cancellation, signs, the last distance summed in 128
    # bits and the first one past it, results leaving the exponent range,
    # and a running total of amounts that came in as doubles.
    for a, b in [("9999999999999999999999", "1"), ("9999999999999999999999", "0.5"),
                 ("9999999999999999999998", "0.5"), ("1234567890123456789012", "0.5"),
                 ("1234567890123456789012", "0.50000001"), ("1234567890123456789013", "-0.5"),
                 ("-9999999999999999999999", "-0.5"), ("1.000000000000000000001", "-1"),
                 ("1", "-1.000000000000000000001"), ("0.3", "-0.3"), ("1E+16", "1"), ("1E+17", "1"),
                 ("1.234567890123456789012E+16", "9.876543210987654321098"),
                 ("1.234567890123456789012E+17", "9.876543210987654321098"),
                 ("9.999999999999999999999E+62", "9E+46"), ("-9.999999999999999999999E+62", "-5E+40"),
                 ("1.5E-64", "-1.4E-64"), ("-1E-64", "1.1E-64"), ("1199000.000000000000004", "1.1400000000000001"),
                 ("-5.5", "2.25")]:
        for op, fn in (("add", ctx.add), ("sub", ctx.subtract)):
            emit(op, Decimal(a), Decimal(b), fit(fn(Decimal(a), Decimal(b))))
    total = Decimal(0)
    for i in range(1, 400):
        amount = Decimal(repr((i % 1000) * 0.01 + 1))
        emit("add", total, amount, fit(ctx.add(total, amount)))
        total = ctx.add(total, amount)
    for _ in range(600):
        a = rand_operand(rng, 40)
        b = ctx.scaleb(rand_operand(rng, 0), a.adjusted() - rng.randint(-17, 17))
        if fit(b) != str(b):
            continue
        op = rng.choice(["add", "sub"])
        emit(op, a, b, fit(ops[op](a, b)))

    # Rounding to places (half away from zero) and cutting (towards zero).
    for _ in range(800):
        a = rand_operand(rng, 12)
        places = rng.randint(-6, 14)
        q = Decimal(1).scaleb(-places)
        r = a.quantize(q, rounding=decimal.ROUND_HALF_UP, context=exact)
        emit("round", a, places, fit(ctx.plus(r)))
    for _ in range(800):
        a = rand_operand(rng, 12)
        prec = rng.randint(0, 30)
        scale = rng.randint(0, prec if prec else 10)
        q = Decimal(1).scaleb(-scale)
        r = a.quantize(q, rounding=decimal.ROUND_DOWN, context=exact)
        int_digits = r.adjusted() + 1 if not r.is_zero() else 0
        if prec > 0 and not r.is_zero() and int_digits > prec - scale:
            emit("trunc", a, f"{prec},{scale}", "RANGE")
        else:
            emit("trunc", a, f"{prec},{scale}", fit(ctx.plus(r)))

    # Text parsing with more digits than kept.
    for _ in range(800):
        nd = rng.randint(1, 40)
        digits = "".join(str(rng.randrange(10)) for _ in range(nd))
        pos = rng.randint(0, nd)
        text = digits[:pos] + ("." if rng.random() < 0.7 else "") + digits[pos:]
        if text == ".":
            text = "0"
        if rng.random() < 0.4:
            text += "e" + str(rng.randint(-40, 40))
        if rng.random() < 0.3:
            text = "-" + text
        emit("parse", text, "", fit(ctx.plus(Decimal(text))))

    # Doubles: shortest round-trip text on the way in, correctly rounded on the way out.
    for _ in range(800):
        x = rng.choice([rng.uniform(-1e6, 1e6), rng.random(), rng.uniform(-1, 1) * 10 ** rng.randint(-50, 50)])
        emit("fromdouble", repr(x), "", fit(ctx.plus(Decimal(repr(x)))))
    for _ in range(800):
        a = rand_operand(rng, 40)
        emit("todouble", a, "", repr(float(a)))

    # Integers: exact both ways, range failures.
    for v in [0, 1, -1, 2**31 - 1, -2**31, 2**31, 2**32 - 1, 2**32, 2**63 - 1, -2**63,
              32767, -32768, 65535, 65536]:
        for t, lo, hi in [("i32", -2**31, 2**31 - 1), ("u32", 0, 2**32 - 1), ("u16", 0, 65535),
                          ("i16", -32768, 32767), ("i64", -2**63, 2**63 - 1)]:
            emit("toint", v, t, v if lo <= v <= hi else "RANGE")
    for big in ["1.234567890123456789012E+40", "9.999999999999999999999E+62", "1.8446744073709551616E+19",
                "-1.8446744073709551615E+19", "4.294967295999999999999E+9"]:
        for t in ["i32", "u32", "i64"]:
            lo, hi = {"i32": (-2**31, 2**31 - 1), "u32": (0, 2**32 - 1), "i64": (-2**63, 2**63 - 1)}[t]
            v = int(Decimal(big))
            emit("toint", big, t, v if lo <= v <= hi else "RANGE")
    # Integer parts read straight from the bytes: up to sixteen digits
    # before the point and eight digit bytes, and the first values past.
    for text in ["9999999999999999", "-9999999999999999", "1.234567890123456E+16", "12345678.12345678",
                 "-12345678.12345678", "123.45678901234567", "-0.5", "0.999", "-2147483648.9", "2147483647.5",
                 "4294967295.99", "-1E-30", "1E+15"]:
        a = Decimal(text)
        for t in ["i32", "u32", "i64"]:
            lo, hi = {"i32": (-2**31, 2**31 - 1), "u32": (0, 2**32 - 1), "i64": (-2**63, 2**63 - 1)}[t]
            v = int(a)
            emit("toint", a, t, v if lo <= v <= hi else "RANGE")
    for _ in range(300):
        a = rand_operand(rng, 25)
        t = rng.choice(["i32", "u32", "u16", "i64"])
        lo, hi = {"i32": (-2**31, 2**31 - 1), "u32": (0, 2**32 - 1), "u16": (0, 65535),
                  "i64": (-2**63, 2**63 - 1)}[t]
        v = int(a)  # towards zero
        emit("toint", a, t, v if lo <= v <= hi else "RANGE")

    # Dates: days since 0001-01-01 with the time as a fraction of the day.
    import datetime
    for _ in range(600):
        d = datetime.date.fromordinal(rng.randint(1, datetime.date(9999, 12, 31).toordinal()))
        h, mi, se, us = rng.randrange(24), rng.randrange(60), rng.randrange(60), rng.choice([0, rng.randrange(1000000)])
        micros = ((d.toordinal() - 1) * 86400 + h * 3600 + mi * 60 + se) * 1000000 + us
        rec = f"{d.year},{d.month},{d.day},{h},{mi},{se},{us}"
        emit("date", rec, d.weekday(), fit(ctx.divide(Decimal(micros), Decimal(86400000000))))

    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
