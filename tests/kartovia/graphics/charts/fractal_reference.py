#!/usr/bin/env python3
"""Reference of the fractal renderer in numpy single precision, written from the rules alone.

Usage: fractal_reference.py INPUT.json OUTPUT.json

INPUT holds the colour table ("table": [[r, g, b], ...]) and the cases ("cases": [...]); each case
gives the area (w, h), the checked parameter values (entries 1-22 by name), the context's line and
background colour and its zoom rectangle. OUTPUT holds per case the escape count and the colour
of every pixel (rows from the bottom, each from the left; -1 where nothing is painted) and the
zoom rectangle afterwards as float32 bit patterns.
"""
import json
import math
import sys

import numpy as np

F = np.float32
D = np.float64


def sq(v):
    return (v.astype(D) * v.astype(D)).astype(F)


def metric(code, X, Y):
    if code == 0:
        return X + Y
    if code == 1:
        return X.copy()
    if code == 2:
        return Y.copy()
    if code == 3:
        return (np.sqrt(X.astype(D)) + Y.astype(D)).astype(F)
    if code == 4:
        return (X.astype(D) + np.sqrt(Y.astype(D))).astype(F)
    if code == 5:
        return (np.sqrt(X.astype(D)) + np.sqrt(Y.astype(D))).astype(F)
    if code == 6:
        return np.sqrt((X + Y).astype(D)).astype(F)
    if code == 7:
        return sq(X) + Y
    if code == 8:
        return X + sq(Y)
    if code == 9:
        return sq(X) + sq(Y)
    if code == 10:
        return sq(X + Y)
    if code == 11:
        return (np.sqrt(X.astype(D)) + sq(Y).astype(D)).astype(F)
    if code == 12:
        return (sq(X).astype(D) + np.sqrt(Y.astype(D))).astype(F)
    raise ValueError(code)


def iterate(px, py, p):
    n, B, f = p["n"], F(p["B"]), F(p["f"])
    if p["julia"]:
        cx = np.full(px.shape, F(p["cx"]), dtype=F)
        cy = np.full(py.shape, F(p["cy"]), dtype=F)
    else:
        cx, cy = px.copy(), py.copy()
    x, y = px.copy(), py.copy()
    X, Y = x * x, y * y
    m = X + Y
    k = np.ones(px.shape, dtype=np.int64)
    active = (k <= n) & (m <= B)
    while active.any():
        a = active
        nx = X[a] - Y[a] + cx[a]
        ny = f * x[a] * y[a] + cy[a]
        x[a], y[a] = nx, ny
        X[a], Y[a] = nx * nx, ny * ny
        m[a] = metric(p["metric"], X[a], Y[a])
        k[a] += 1
        active = (k <= n) & (m <= B)
    return k, m


def reduce(c):
    r, g, b = c
    r = 255 if r >= g and r >= b else 0
    g = 255 if g >= r and g >= b else 0
    b = 255 if b >= r and b >= g else 0
    return [r, g, b]


def channels(colour):
    return [colour & 255, (colour >> 8) & 255, (colour >> 16) & 255]


def base_colour(group, line, background):
    mode, flags = group["mode"], group["flags"]
    c = channels(background if mode == 5 else line)
    if not flags & 4:
        c = reduce(c)
    if mode == 4:
        c = [255 - v for v in c]
    return c


def curve(code, q):
    """The gradient curve of float32 positions; powers through the C library, one per value."""
    if code == 3:
        return q.copy()
    if code == 4:
        return sq(q)
    values, inverse = np.unique(q, return_inverse=True)
    if code == 2:
        t = [math.sqrt(float(v)) for v in values]
    else:
        t = [math.pow(float(v), 0.125 if code == 0 else 0.25) for v in values]
    return np.array(t, dtype=D).astype(F)[inverse]


def colours_of(k, m, p, ctx, table):
    """The colour of every pixel; -1 where nothing is painted."""
    n, B = p["n"], F(p["B"])
    out = np.full(k.shape, -1, dtype=np.int64)
    stays = k > n
    painted_escapes = ~stays & (k >= n // p["divisorPlusOne"])
    if B == F(0):
        relative = np.ones(m.shape, dtype=F)
    else:
        relative = m / B
        relative[np.isnan(relative)] = F(1)
    for mask, group, position, staying in ((painted_escapes, p["escaped"], k.astype(F) / F(n), False),
                                           (stays, p["stays"], relative, True)):
        mode, flags = group["mode"], group["flags"]
        position = position[mask]
        if mode == 0 or position.size == 0:
            continue
        if mode == 1:
            out[mask] = 0
        elif mode == 2:
            out[mask] = ctx["background"]
        elif mode in (3, 4, 5):
            q = np.fmin(position, F(1)) if staying else position
            t = curve(group["curve"], q)
            if flags & 2:
                t = F(1) - t
            total = np.zeros(t.shape, dtype=np.int64)
            for shift, v in zip((0, 8, 16), base_colour(group, ctx["line"], ctx["background"])):
                if flags & 1:
                    c = v - np.trunc(F(v) * t).astype(np.int64)
                else:
                    c = v + np.trunc(F(255 - v) * t).astype(np.int64)
                total += c << shift
            out[mask] = total
        else:
            N = F(len(table))
            idx = np.trunc(position * N)
            idx = np.where(np.isnan(idx), N, np.where(idx >= F(1), idx, F(1)))
            idx = np.minimum(idx, N).astype(np.int64)
            rgb = np.array(table, dtype=np.int64)[idx - 1]
            out[mask] = rgb[:, 0] + 256 * rgb[:, 1] + 65536 * rgb[:, 2]
    return out


def visits(order, w, h):
    """Pixel visits (row, column, direction flag) of orders 0 to 3."""
    if order in (0, 1, 2):
        half = (h - 1) // 2
        for o in range(h):
            if order == 0:
                r = o
            elif order == 1:
                r = h - 1 - o
            else:
                swap = (o <= half and o % 2 == 1) or (o > half and o % 2 == 0)
                r = h - 1 - o + h % 2 if swap else o
            for c in range(w):
                yield r, c, True
        return
    r, c = h // 2, w // 2
    positive, seen = True, 0
    if 0 <= r < h and 0 <= c < w:
        seen += 1
        yield r, c, positive
    length, sign = 1, 1
    while seen < w * h:
        for _ in range(length):
            r += sign
            if 0 <= r < h and 0 <= c < w:
                seen += 1
                yield r, c, positive
        for step in range(length):
            c += sign
            if step == length - 1:
                positive = not positive
            if 0 <= r < h and 0 <= c < w:
                seen += 1
                yield r, c, positive
        sign, length = -sign, length + 1


def bits(v):
    return int(np.array([v], dtype=F).view(np.uint32)[0])


def zoom(kk, p, window, w, h, ctx):
    top, bottom, right, left = window
    n = p["n"]
    b = w // p["blocks"]
    previous, best_score, last_row, score = 0, 0, -1, 0
    best_col, best_row = F(0), F(0)
    if p["order"] != 4:
        for r, c, positive in visits(p["order"], w, h):
            k = int(kk[r, c])
            if r != last_row:
                score, last_row = 0, r
            elif c == w - 1 or c == 0 or (b != 0 and c % b == 0):
                if score > best_score:
                    if positive:
                        best_col = F(w - 1 - b // 2 if c == 0 else c - b // 2)
                    else:
                        best_col = F(c + b // 2)
                    best_row, best_score = F(r), score
                score = 0
            if k != previous and k <= n:
                score += {0: 1, 1: k, 2: abs(previous - k)}[p["detail"]]
                previous = k
    col, row = best_col, best_row
    if col == F(0) and row == F(0):
        col, row, b = F(w) / F(2), F(h) / F(2), w // 2
    bh = int(F(b) * (F(h) / F(w)))
    cx = left + (right - left) * (col - F(1)) / F(w - 1)
    cy = bottom + (top - bottom) * (row - F(1)) / F(h - 1)
    hw = (right - left) * (F(b) / F(w)) / F(2)
    hh = (top - bottom) * (F(bh) / F(h)) / F(2)
    if (top - bottom) - F(2) * hh < F(0.00001):
        return {"state": "cleared"}
    return {"state": "set", "top": bits(cy + hh), "bottom": bits(cy - hh),
            "right": bits(cx + hw), "left": bits(cx - hw)}


def run(case, table):
    p, ctx, w, h = case["parameters"], case["context"], case["w"], case["h"]
    top, bottom, right, left = F(p["top"]), F(p["bottom"]), F(p["right"]), F(p["left"])
    if top < bottom:
        top, bottom = bottom, top
    if right < left:
        right, left = left, right
    z = ctx["zoom"]
    if p["zoom"] in (2, 3) and z is not None and F(z[0]) != F(0):
        top, bottom, right, left = (F(v) for v in z)
    columns = np.arange(-1, w - 1, dtype=F)
    rows = np.arange(-1, h - 1, dtype=F)
    px_row = left + (right - left) * columns / F(w - 1)
    py_col = bottom + (top - bottom) * rows / F(h - 1)
    px = np.tile(px_row, (h, 1))
    py = np.tile(py_col.reshape(h, 1), (1, w))
    k, m = iterate(px.ravel(), py.ravel(), p)
    k, m = k.reshape(h, w), m.reshape(h, w)
    colours = colours_of(k, m, p, ctx, table)
    out = {"k": k.ravel().tolist(), "colour": colours.ravel().tolist(), "zoom": {"state": "none"}}
    if p["zoom"] in (1, 3):
        out["zoom"] = zoom(k, p, (top, bottom, right, left), w, h, ctx)
    return out


def main():
    with open(sys.argv[1]) as f:
        data = json.load(f)
    with np.errstate(all="ignore"):
        results = [run(case, data["table"]) for case in data["cases"]]
    with open(sys.argv[2], "w") as f:
        json.dump(results, f)


if __name__ == "__main__":
    main()
