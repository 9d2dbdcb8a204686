#!/usr/bin/env python3
"""Compares the pictures of two folders made by shoot.sh: per picture the mean difference, the
share of pixels that differ visibly, and a picture of the differences (DIFF_DIR/NAME.png, four
times amplified).

    bench/pictures/compare.py BEFORE_DIR AFTER_DIR [DIFF_DIR]
"""
import os
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(path + ': only 8-bit RGB or RGBA pictures')
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(v for k, v in enumerate(line) if k % 4 != 3))
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = b''.join(b'\x00' + r for r in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    before, after = sys.argv[1], sys.argv[2]
    diff_dir = sys.argv[3] if len(sys.argv) > 3 else None
    if diff_dir:
        os.makedirs(diff_dir, exist_ok=True)
    print('%-16s %10s %14s %12s' % ('picture', 'mean diff', 'pixels > 10%', 'largest'))
    for name in sorted(os.listdir(before)):
        if not name.endswith('.png') or not os.path.exists(os.path.join(after, name)):
            continue
        w1, h1, a = read_png(os.path.join(before, name))
        w2, h2, b = read_png(os.path.join(after, name))
        if (w1, h1) != (w2, h2):
            print('%-16s sizes differ: %dx%d and %dx%d' % (name, w1, h1, w2, h2))
            continue
        total, visible, largest, out = 0, 0, 0, []
        for ra, rb in zip(a, b):
            line = bytearray()
            for x in range(0, len(ra), 3):
                d = max(abs(ra[x] - rb[x]), abs(ra[x + 1] - rb[x + 1]), abs(ra[x + 2] - rb[x + 2]))
                total += d
                largest = max(largest, d)
                visible += d > 25
                line += bytes((min(255, d * 4),) * 3)
            out.append(bytes(line))
        pixels = w1 * h1
        print('%-16s %9.2f%% %13.2f%% %11d' % (name, 100.0 * total / (pixels * 255), 100.0 * visible / pixels, largest))
        if diff_dir:
            write_png(os.path.join(diff_dir, name), w1, h1, out)


if __name__ == '__main__':
    main()
