#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Makes a HEIC laid out as phones store their photos: a grid of 512 x 512
# HEVC tiles with a small stored thumbnail, which heif-enc of Debian 12 does
# not make (it codes a photo as one picture). Each tile and the thumbnail
# are coded by heif-enc; this only puts their coded data under one grid item.
#
#   bench/make-grid-heic.py PHOTO OUT.heic [QUALITY]
#
# Needs ImageMagick's convert and heif-enc (libheif-examples).
import os
import struct
import subprocess
import sys
import tempfile

TILE = 512


def box(kind, payload):
    return struct.pack(">I4s", 8 + len(payload), kind) + payload


def full_box(kind, version, flags, payload):
    return box(kind, struct.pack(">I", (version << 24) | flags) + payload)


def children(data, start, end):
    """(kind, payload start, payload end) of each box in data[start:end]."""
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack_from(">I4s", data, at)
        header = 8
        if size == 1:
            size = struct.unpack_from(">Q", data, at + 8)[0]
            header = 16
        elif size == 0:
            size = end - at
        yield kind, at + header, at + size
        at += size


def find(data, start, end, kind):
    for k, s, e in children(data, start, end):
        if k == kind:
            return s, e
    raise ValueError("no %s box" % kind.decode())


def read_number(data, at, size):
    return int.from_bytes(data[at:at + size], "big") if size else 0, at + size


def coded_item(path):
    """The primary item's coded bytes and its properties (hvcC, colr...) but
    its size, from a file heif-enc wrote."""
    data = open(path, "rb").read()
    ms, me = find(data, 0, len(data), b"meta")
    ms += 4  # full box
    primary = struct.unpack_from(">H", data, find(data, ms, me, b"pitm")[0] + 4)[0]

    ls, _ = find(data, ms, me, b"iloc")
    version = data[ls]
    at = ls + 4
    offset_size, length_size = data[at] >> 4, data[at] & 15
    base_size, index_size = data[at + 1] >> 4, (data[at + 1] & 15) if version in (1, 2) else 0
    at += 2
    count, at = read_number(data, at, 2 if version < 2 else 4)
    coded = None
    for _ in range(count):
        item, at = read_number(data, at, 2 if version < 2 else 4)
        if version in (1, 2):
            at += 2  # construction method
        at += 2  # data reference index
        base, at = read_number(data, at, base_size)
        extents, at = read_number(data, at, 2)
        parts = []
        for _ in range(extents):
            at += index_size
            offset, at = read_number(data, at, offset_size)
            length, at = read_number(data, at, length_size)
            parts.append(data[base + offset:base + offset + length])
        if item == primary:
            coded = b"".join(parts)

    ps, pe = find(data, ms, me, b"iprp")
    cs, ce = find(data, ps, pe, b"ipco")
    properties = [data[s - 8:e] for _, s, e in children(data, cs, ce)]
    kinds = [p[4:8] for p in properties]
    as_, ae = find(data, ps, pe, b"ipma")
    flags = struct.unpack_from(">I", data, as_)[0] & 0xFFFFFF
    at = as_ + 4
    count, at = read_number(data, at, 4)
    mine = []
    for _ in range(count):
        item, at = read_number(data, at, 2)
        n, at = read_number(data, at, 1)
        for _ in range(n):
            wide = flags & 1
            value, at = read_number(data, at, 2 if wide else 1)
            index = value & (0x7FFF if wide else 0x7F)
            if item == primary and index and kinds[index - 1] != b"ispe":
                mine.append(properties[index - 1])
    return coded, mine


def ispe(width, height):
    return full_box(b"ispe", 0, 0, struct.pack(">II", width, height))


def main():
    photo, out = sys.argv[1], sys.argv[2]
    quality = sys.argv[3] if len(sys.argv) > 3 else "80"
    width, height = map(int, subprocess.check_output(
        ["identify", "-format", "%w %h", photo]).split())
    columns, rows = -(-width // TILE), -(-height // TILE)
    with tempfile.TemporaryDirectory() as work:
        subprocess.check_call(["convert", photo, "-background", "black", "-extent",
                               "%dx%d" % (columns * TILE, rows * TILE), "-crop", "%dx%d" % (TILE, TILE),
                               "+repage", os.path.join(work, "tile-%03d.png")])
        subprocess.check_call(["convert", photo, "-resize", "320x320", os.path.join(work, "thumb.png")])
        names = ["tile-%03d" % i for i in range(columns * rows)] + ["thumb"]
        items = []
        for name in names:
            png, heic = os.path.join(work, name + ".png"), os.path.join(work, name + ".heic")
            subprocess.check_call(["heif-enc", "-q", quality, "-o", heic, png], stdout=subprocess.DEVNULL)
            items.append(coded_item(heic))
        thumb_size = tuple(map(int, subprocess.check_output(
            ["identify", "-format", "%w %h", os.path.join(work, "thumb.png")]).split()))

    grid_id, tiles, thumb_id = 1, list(range(2, 2 + columns * rows)), 2 + columns * rows
    grid = struct.pack(">BBBBHH", 0, 0, rows - 1, columns - 1, width, height)

    # Properties: each item's own, plus the sizes.
    ipco, associations = [], {}

    def add(prop):
        ipco.append(prop)
        return len(ipco)

    colour = [p for p in items[0][1] if p[4:8] == b"colr"]
    associations[grid_id] = [add(ispe(width, height))] + [add(p) for p in colour]
    tile_size = add(ispe(TILE, TILE))
    for item_id, (_, props) in zip(tiles, items):
        associations[item_id] = [add(p) | 0x80 for p in props] + [tile_size]
    associations[thumb_id] = [add(p) | 0x80 for p in items[-1][1]] + [add(ispe(*thumb_size))]

    ipma = struct.pack(">I", len(associations))
    for item_id, props in associations.items():
        ipma += struct.pack(">HB", item_id, len(props)) + bytes(props)
    iprp = box(b"iprp", box(b"ipco", b"".join(ipco)) + full_box(b"ipma", 0, 0, ipma))

    infe = [full_box(b"infe", 2, 0, struct.pack(">HH4s", grid_id, 0, b"grid") + b"\0")]
    infe += [full_box(b"infe", 2, 1, struct.pack(">HH4s", t, 0, b"hvc1") + b"\0") for t in tiles]
    infe.append(full_box(b"infe", 2, 0, struct.pack(">HH4s", thumb_id, 0, b"hvc1") + b"\0"))
    iinf = full_box(b"iinf", 0, 0, struct.pack(">H", len(infe)) + b"".join(infe))
    iref = full_box(b"iref", 0, 0,
                    box(b"dimg", struct.pack(">HH", grid_id, len(tiles)) + struct.pack(">%dH" % len(tiles), *tiles)) +
                    box(b"thmb", struct.pack(">HHH", thumb_id, 1, grid_id)))
    hdlr = full_box(b"hdlr", 0, 0, struct.pack(">I4s12x", 0, b"pict") + b"\0")
    pitm = full_box(b"pitm", 0, 0, struct.pack(">H", grid_id))
    ftyp = box(b"ftyp", b"heic" + struct.pack(">I", 0) + b"mif1heic")

    payloads = [(grid_id, grid)] + [(t, c) for t, (c, _) in zip(tiles, items[:-1])] + [(thumb_id, items[-1][0])]

    def build_meta(mdat_start):
        iloc = struct.pack(">BBH", 0x44, 0, len(payloads))
        at = mdat_start + 8
        for item_id, data in payloads:
            iloc += struct.pack(">HHHII", item_id, 0, 1, at, len(data))
            at += len(data)
        return full_box(b"meta", 0, 0, hdlr + pitm + full_box(b"iloc", 0, 0, iloc) + iinf + iref + iprp)

    meta = build_meta(0)
    meta = build_meta(len(ftyp) + len(meta))
    mdat = box(b"mdat", b"".join(data for _, data in payloads))
    with open(out, "wb") as f:
        f.write(ftyp + meta + mdat)


if __name__ == "__main__":
    main()
