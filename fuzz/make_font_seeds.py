#!/usr/bin/env python3
"""Writes the full-size seeds of the font and table fuzz targets into
fuzz/corpus/<target>/full-*: one realistic file set per format, built from
the layouts the readers document (font_readers.h and the sources' heads),
each large enough that its last table is reached: every row of the offset
font (row 45 lies past 26 KB), index entries past both preload limits of
the segmented fonts, a system font character of more than 8,000 bytes,
2,700 user code pair lines.

The input layouts are those of the targets (fuzz_nls_*.cpp): flag bytes,
then files split as fuzz_input.h splits them (32-bit little-endian lengths
of all files but the last).

Workload: run by hand when a format or a target's input changes; writes
about 300 KB in all.
"""
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "full-" + name), "wb") as f:
        f.write(data)


def files(*parts):
    """The split of fuzz_input.h: lengths of all parts but the last, then the parts."""
    head = b"".join(struct.pack("<I", len(p)) for p in parts[:-1])
    return head + b"".join(parts)


# ---- system font: big-endian; N, offsets, records of a length that counts itself ----
def point_stream(seed, points):
    out = bytearray([0x80])
    for i in range(points):
        if i % 9 == 4:
            out.append(0xA0)  # pen down
        if i % 13 == 7:
            out.append(0xB0)  # pen down, relative
            out += bytes([(seed + i) % 20, 0x40 | ((seed * 3 + i) % 20)])
            out.append(0xA0)
            continue
        out += bytes([(seed * 7 + i * 11) % 128, (seed * 5 + i * 3) % 128])
    return bytes(out)


def system_font(highest):
    records = bytearray()
    offsets = []
    for c in range(highest + 1):
        if c % 17 == 5:
            offsets.append(0xFFFFFFFF)  # no strokes
            continue
        if c == 150:
            # Too large for the cache: 8,100 stream bytes, mostly pen bytes.
            stream = bytes([0xA0]) * 8060 + point_stream(c, 16)
        elif 40 <= c < 70:
            stream = point_stream(c, 180)  # some 400 bytes each: the cache evicts by size
        else:
            stream = point_stream(c, 3 + c % 12)
        offsets.append(len(records))
        records += struct.pack(">H", len(stream) + 2) + stream
    table = struct.pack(">H", highest) + b"".join(struct.pack(">I", o) for o in offsets)
    return table + bytes(records)


# ---- symbol font: the same layout in little-endian order, 6-bit relative steps ----
def symbol_font(highest):
    records = bytearray()
    offsets = []
    for c in range(highest + 1):
        if c % 11 == 3:
            offsets.append(0xFFFFFFFF)
            continue
        stream = bytearray([0x80, 10 + c % 30, 12])
        stream += bytes([0xB0])
        for i in range(4 + c % 20):
            stream += bytes([(i * 5) % 40, 0x40 | ((i * 3) % 30)])
        offsets.append(len(records))
        records += struct.pack("<H", len(stream) + 2) + stream
    return struct.pack("<H", highest) + b"".join(struct.pack("<I", o) for o in offsets) + bytes(records)


# ---- offset font: 128 header bytes, three-byte offsets at 128 + 3 x (row x 188 + position) ----
def offset_commands(seed):
    cmds = bytearray()
    for i in range(3 + seed % 9):
        op = (seed + i) % 6
        pen = 0x80 if i else 0
        cmds.append(pen | op << 4 | (seed * 3 + i) % 16)
        if op == 2:
            cmds.append(((seed + i * 7) % 16) << 4)
    return bytes(cmds)


def offset_file(rows, tag):
    header = tag.ljust(128, b"\0")
    table = bytearray(3 * rows * 188)
    data = bytearray()
    shapes = [offset_commands(s) for s in range(24)]
    at = len(header) + len(table)
    places = []
    for s in shapes:
        n = commands_in(s)
        places.append(at + len(data))
        data += bytes([n]) + s
    for row in range(rows):
        for position in range(188):
            if (row + position) % 5 == 0:
                continue  # no strokes
            o = places[(row * 7 + position) % len(places)]
            i = 3 * (row * 188 + position)
            table[i:i + 3] = o.to_bytes(3, "big")
    return header + bytes(table) + bytes(data)


def commands_in(cmds):
    """The count byte of a command list: operation 2 takes two bytes."""
    n, i = 0, 0
    while i < len(cmds):
        i += 2 if ((cmds[i] >> 4) & 7) == 2 else 1
        n += 1
    return n


# ---- segmented fonts: six-byte index entries, data files A, B, C ----
def kind4_record(seed):
    pairs = bytearray(4)
    for i in range(6 + seed % 10):
        pairs += bytes([(0x80 if i % 4 == 0 else 0) | (seed + i * 9) % 128, (seed * 3 + i * 17) % 256])
    return bytes(pairs) + b"\x00\xff"


def kind5_record(seed):
    items = []
    items += [0x8000 | (seed * 40) % 3000, (seed * 70) % 3000]  # move
    items += [(seed * 11) % 3000 + 100, 200, 900, (seed * 13) % 3000, 1500, 2500]  # a curve
    items += [0x4000 | 1600, 2600, 1700, 2700]  # two plain points (bit 14 only)
    items += [0x8000 | 100, 100, 0x8000 | 100, 0x8000 | 2000]
    return bytes(16) + b"".join(struct.pack(">H", v) for v in items)


def segmented(kind, entries1, entries2):
    """Index 1 entries share twenty records in each of three parts of file
    A (below index 1,410, below 4,418, the rest: only the first two are
    preloaded) and in file B (every seventh entry); index 2 entries theirs
    in file C."""
    index1 = bytearray(6 * entries1)
    index2 = bytearray(6 * entries2)
    a, b, c = bytearray(), bytearray(), bytearray()
    record = kind5_record if kind == 5 else kind4_record

    def shared(data, seeds):
        places = []
        for seed in seeds:
            r = record(seed)
            places.append((len(data), len(r)))
            data += r
        return places

    parts = [shared(a, range(p * 20, p * 20 + 20)) for p in range(3)]
    in_b = shared(b, range(60, 80))
    in_c = shared(c, range(80, 100))
    for i in range(entries1):
        if i % 3:
            continue
        if i % 7 == 0:
            offset, length = in_b[i % 20]
            offset |= 0x80000000
        else:
            offset, length = parts[0 if i < 1410 else 1 if i < 4418 else 2][i % 20]
        index1[6 * i:6 * i + 6] = struct.pack(">IH", offset, length)
    for i in range(entries2):
        index2[6 * i:6 * i + 6] = struct.pack(">IH", *in_c[i % 20])
    flags = (1 if kind == 5 else 0) | 2  # padded indexes
    return bytes([flags]) + files(bytes(index1), bytes(index2), bytes(a), bytes(b), bytes(c))


# ---- indexed font: header, index files of 80-byte segment descriptors, data files ----
def ix_record(seed):
    body = bytearray()
    for s in range(1 + seed % 3):
        pts = bytes(((seed + s * 5 + j * 3) % 23) for j in range(2 * (2 + (seed + s) % 5)))
        body += struct.pack(">H", len(pts)) + pts
    return struct.pack(">HH", seed & 0xFFFF, len(body)) + bytes(body)


def ix_index(segments, data_files):
    """segments: (type, first, last, entries); the records go to data_files[type]."""
    head = bytearray(16)
    head[6] = len(segments)
    descriptors = bytearray(80 * len(segments))
    tables = bytearray()
    base = 16 + len(descriptors)
    for s, (kind, first, last, entries) in enumerate(segments):
        data = data_files.setdefault(kind if kind <= 15 else 16, bytearray())
        # Thirty records of the segment, shared by its entries.
        places = []
        for r in range(30):
            places.append(len(data))
            data += ix_record(first + r)
        table = bytearray()
        for e in range(entries):
            table += b"\xff\xff\xff\xff" if e % 6 == 5 else struct.pack(">I", places[e % 30])
        d = bytearray(80)
        d[0] = kind
        d[30:32] = struct.pack(">H", first)
        d[34:36] = struct.pack(">H", last)
        d[36:40] = struct.pack(">I", base + len(tables))
        descriptors[80 * s:80 * s + 80] = d
        tables += table
    return head, descriptors, tables


def indexed(f0, f1, selection, buffer_kb):
    data = {}
    double = ix_index([(1, 0x4040, 0x4040, 1), (1, 0xB0A1, 0xCFFE, 32 * 94), (2, 0xD0A1, 0xD5FE, 6 * 94)], data)
    user = ix_index([(15, 0x80A1, 0x81FE, 188)], data)
    single = ix_index([(16, 0x00, 0xFF, 256)], data)
    sizes = {n: len(d) for n, d in data.items()}

    def finish(parts):
        head, descriptors, tables = parts
        for s in range(head[6]):
            kind = descriptors[80 * s]
            descriptors[80 * s + 20:80 * s + 24] = struct.pack(">I", sizes[kind if kind <= 15 else 16])
        return bytes(head + descriptors + tables)

    header = b"QZ STROKE FONT".ljust(128, b"\0")
    return bytes([f0, f1, selection, buffer_kb]) + files(
        header, finish(double), finish(user), finish(single),
        bytes(data[1]), bytes(data[2]), bytes(data[15]), bytes(data[16]))


def main():
    write("fuzz_nls_system_font", "font", system_font(200))
    write("fuzz_nls_symbol_font", "font", symbol_font(0x12F))
    standard = offset_file(46, b"QZ OFFSET FONT STANDARD")
    user_area = offset_file(4, b"QZ OFFSET FONT USER AREA")
    write("fuzz_nls_offset_font", "font", b"\0" + files(standard, user_area))
    write("fuzz_nls_segmented_font", "point-font", segmented(4, 4500, 40))
    write("fuzz_nls_segmented_font", "curve-font", segmented(5, 4500, 40))
    # Every set, the library's buffer / every set, a caller's 192 KB and the
    # header / single-byte set of style 2 with the user area / read-write mode.
    write("fuzz_nls_indexed_font", "all-sets", indexed(0x07, 0x03, 0x63, 0))
    write("fuzz_nls_indexed_font", "caller-buffer", indexed(0xC7, 0x03, 0x7F, 192))
    write("fuzz_nls_indexed_font", "single-user-style2", indexed(0x05, 0x02 | 0x08, 0x60, 0))
    write("fuzz_nls_indexed_font", "write-mode", indexed(0x0F, 0x03, 0x63, 0))
    code = "".join("%04X\n" % (0x8140 + i * 3) for i in range(256))
    write("fuzz_nls_tables", "code-table", b"\0" + code.encode())
    pairs = "".join(("%d %d\n" % (1300 + i, 8500 + i)) if i % 9 else "# note\n" for i in range(130))
    write("fuzz_nls_tables", "stroke-pairs", b"\1" + pairs.encode())
    ucode = bytes([0x21, 0x7E, 0x21, 0x7E]) + b"".join(struct.pack(">H", 0x4000 + i) for i in range(94 * 94))
    write("fuzz_nls_tables", "user-code-table", b"\2" + ucode)
    # The cap: 123 rows of 100 columns are 12,300 entries; one column more is too many.
    capped = bytes([0x00, 0x7A, 0x00, 0x63]) + b"".join(struct.pack(">H", 0x2000 + i) for i in range(12300))
    write("fuzz_nls_tables", "user-code-table-at-the-cap", b"\2" + capped)
    write("fuzz_nls_tables", "user-code-table-past-the-cap", b"\2" + bytes([0x00, 0x7A, 0x00, 0x64]) + capped[4:])
    write("fuzz_nls_tables", "user-tables", b"\3" + files(bytes(range(256)) * 8, bytes(range(255, -1, -1)) * 4))
    upairs = "".join("%04X 0x%04X\n" % (0x8140 + i, 0xF040 + i) for i in range(2700))
    write("fuzz_nls_tables", "user-pairs", b"\4" + upairs.encode())


if __name__ == "__main__":
    sys.exit(main())
