#!/usr/bin/env python3
# hidpi_check.py ONE.png TWO.png: TWO is the same frame as ONE drawn at twice the pixels, and
# drawn, not enlarged: halved, it matches ONE; its sharpest edges are as steep as ONE's (a
# smoothly enlarged picture's edges are twice as wide); and edges run through its 2 x 2 pixel
# blocks (in a picture enlarged by repeating pixels every block is flat).
import struct, sys, zlib

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path + ': not a PNG'
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path + ': unexpected PNG format'
            bpp = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([sum(line[x * bpp:x * bpp + 3]) / 3 for x in range(w)])   # grey levels
        prev = line
    return w, h, rows

def steepest(rows, share=0.002):
    steps = sorted((abs(r[x + 1] - r[x]) for r in rows for x in range(len(r) - 1)), reverse=True)
    top = steps[:max(1, int(len(steps) * share))]
    return sum(top) / len(top)

w1, h1, one = read_png(sys.argv[1])
w2, h2, two = read_png(sys.argv[2])
if (w2, h2) != (2 * w1, 2 * h1):
    sys.exit(f'FAIL: {w2}x{h2} is not twice {w1}x{h1}')
diff = sum(abs((two[2 * y][2 * x] + two[2 * y][2 * x + 1] + two[2 * y + 1][2 * x] + two[2 * y + 1][2 * x + 1]) / 4 - one[y][x])
           for y in range(h1) for x in range(w1)) / (w1 * h1)
s1, s2 = steepest(one), steepest(two)
split = sum(1 for y in range(h1) for x in range(w1)
            if max(two[2 * y][2 * x:2 * x + 2] + two[2 * y + 1][2 * x:2 * x + 2]) -
               min(two[2 * y][2 * x:2 * x + 2] + two[2 * y + 1][2 * x:2 * x + 2]) > 24) / (w1 * h1)
print(f'{w1}x{h1} -> {w2}x{h2}: mean difference halved {diff:.2f} of 255; steepest edges {s1:.0f} and {s2:.0f}; '
      f'{100 * split:.2f}% of 2x2 blocks split by an edge')
if diff > 6: sys.exit('FAIL: the larger frame does not show the same picture')
if s2 < 0.75 * s1: sys.exit('FAIL: the larger frame is an enlargement, its edges are soft')
if split < 0.002: sys.exit('FAIL: the larger frame is an enlargement, its pixels come in flat 2 x 2 blocks')
