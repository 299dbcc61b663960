// SPDX-License-Identifier: MIT
#include "image/codecs/HeifBoxes.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "image/ColourProfile.h"

namespace {

// Room for what lies beside the coded pictures (Exif, XMP, boxes).
constexpr uint64_t kMetadataRoom = uint64_t{16} << 20;
// Bytes a coded picture can take per pixel at most: 4:4:4 at 16 bits is 6
// uncompressed, and no coder spends more than a little over that.
constexpr uint64_t kCodedBytesPerPixel = 8;

// Folds the bytes in most significant first, so 00 00 01 02 gives 258. At most 8 bytes fit the
// result, and the caller must have checked that they can be read.
uint64_t Be(const uint8_t* p, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

// A box within [start, end) of the file: its type and where its content lies.
struct Box {
    char type[4];
    uint64_t start = 0;    // the header's first byte
    uint64_t content = 0;  // the first byte after the header
    uint64_t end = 0;      // the first byte after the box
};

// Follow tells a box header from trailing bytes by this: a type has to be four ASCII characters
// from space to tilde, so a run of zeros does not pass.
bool Printable(const uint8_t* type) {
    for (int i = 0; i < 4; ++i)
        if (type[i] < 0x20 || type[i] > 0x7E) return false;
    return true;
}

// The box whose header starts at `at`; false when it does not fit before
// `end` or is malformed. A size of 0 runs to `end`.
bool ReadBox(const uint8_t* file, uint64_t at, uint64_t end, Box& box) {
    // Testing `at > end` first keeps the unsigned subtraction from wrapping round. `end` must
    // itself lie within the buffer, since the reads below rely on it alone.
    if (at > end || end - at < 8) return false;
    uint64_t size = Be(file + at, 4);
    uint64_t header = 8;
    // A size of 1 means that the real size follows the type as 64 bits, which makes the header 16
    // bytes long instead of 8.
    if (size == 1) {
        if (end - at < 16) return false;
        size = Be(file + at + 8, 8);
        header = 16;
    } else if (size == 0) {
        size = end - at;
    }
    // Compared with the room left rather than as `at + size`, which a huge 64-bit size could
    // overflow. Since a size below the header's is refused too, an accepted box is at least 8
    // bytes long, and the loops that go on from `box.end` always advance. A box of 20 bytes at 100
    // has its content at 108 and its end at 120.
    if (size < header || size > end - at) return false;
    std::memcpy(box.type, file + at + 4, 4);
    box.start = at;
    box.content = at + header;
    box.end = at + size;
    return true;
}

// Compares exactly four bytes, because Box::type has no terminating zero and string functions
// would run past it.
bool Is(const Box& box, const char* type) { return std::memcmp(box.type, type, 4) == 0; }

// A reader over one box's content that refuses to go past its end.
class Cursor {
public:
    // Needs `at <= end`: the room left is computed as an unsigned difference. Take and Skip keep
    // that true, as they move only after checking and stay put when they fail.
    Cursor(const uint8_t* file, uint64_t at, uint64_t end) : m_file(file), m_at(at), m_end(end) {}
    bool Take(int bytes, uint64_t& value) {
        // A width of 0 reads as the value 0 and succeeds. ReadIloc needs this, as an iloc box may
        // leave out its offset, length, base or index fields by giving them no bytes.
        if (bytes == 0) {
            value = 0;
            return true;
        }
        if (m_end - m_at < static_cast<uint64_t>(bytes)) return false;
        value = Be(m_file + m_at, bytes);
        m_at += static_cast<uint64_t>(bytes);
        return true;
    }
    bool Skip(uint64_t bytes) {
        if (m_end - m_at < bytes) return false;
        m_at += bytes;
        return true;
    }
    uint64_t At() const { return m_at; }

private:
    const uint8_t* m_file;
    uint64_t m_at, m_end;
};

// Gathers the items from the children of one meta box. Several boxes speak about the same item by
// its id, in whatever order they come, so iinf, iref and ipma all go through Item, which creates
// an entry at first mention. ReadIloc only fills in items already known and therefore has to run
// last.
struct MetaReader {
    const uint8_t* file = nullptr;
    HeifMeta meta;
    std::map<uint32_t, size_t> index;                    // item id -> items
    std::vector<std::pair<uint32_t, uint32_t>> extents;  // the ispe properties' sizes
    std::vector<std::pair<bool, uint32_t>> properties;   // every ipco property: an ispe?, its extents entry
    uint64_t idatContent = 0;
    bool hasIdat = false;
    // Set when an item beyond kMaxHeifItems is asked for; the loops stop on it and ReadHeifMeta
    // then returns nothing.
    bool tooMany = false;

    // Finds or creates the item. The pointer goes into a vector that may move when it grows, so it
    // must not be kept across another call. The map holds positions instead of pointers for the
    // same reason.
    HeifItem* Item(uint32_t id) {
        const auto found = index.find(id);
        if (found != index.end()) return &meta.items[found->second];
        if (meta.items.size() >= kMaxHeifItems) {
            tooMany = true;
            return nullptr;
        }
        index.emplace(id, meta.items.size());
        meta.items.emplace_back();
        meta.items.back().id = id;
        return &meta.items.back();
    }

    void ReadInfe(const Box& box) {
        Cursor c(file, box.content, box.end);
        uint64_t version = 0, id = 0, protection = 0;
        // Entries before version 2 have no four-character item type, so they are passed over.
        if (!c.Take(1, version) || !c.Skip(3) || version < 2) return;
        if (!c.Take(version == 2 ? 2 : 4, id) || !c.Take(2, protection)) return;
        uint64_t type = 0;
        if (!c.Take(4, type)) return;
        HeifItem* item = Item(static_cast<uint32_t>(id));
        if (item == nullptr) return;
        // Unpacks the type from its highest byte down. The fifth character keeps its initial zero,
        // which the strcmp calls on the type depend on.
        for (int i = 0; i < 4; ++i) item->type[i] = static_cast<char>(type >> (24 - 8 * i));
    }

    void ReadIinf(const Box& box) {
        Cursor c(file, box.content, box.end);
        uint64_t version = 0, count = 0;
        // The count is read only to get past it, as its width depends on the version; the loop
        // below goes by the boxes really there.
        if (!c.Take(1, version) || !c.Skip(3) || !c.Take(version == 0 ? 2 : 4, count)) return;
        Box entry;
        for (uint64_t at = c.At(); !tooMany && ReadBox(file, at, box.end, entry); at = entry.end)
            if (Is(entry, "infe")) ReadInfe(entry);
    }

    void ReadIref(const Box& box) {
        Cursor head(file, box.content, box.end);
        uint64_t version = 0;
        if (!head.Take(1, version) || !head.Skip(3)) return;
        const int idBytes = version == 0 ? 2 : 4;
        Box reference;
        for (uint64_t at = head.At(); !tooMany && ReadBox(file, at, box.end, reference); at = reference.end) {
            // A dimg reference leads from a derived picture to the pictures it is made of. Their
            // order is kept, because HeifStructureFault takes the first input as the grid's tile.
            if (!Is(reference, "dimg")) continue;
            Cursor c(file, reference.content, reference.end);
            uint64_t from = 0, count = 0;
            if (!c.Take(idBytes, from) || !c.Take(2, count)) continue;
            HeifItem* item = Item(static_cast<uint32_t>(from));
            if (item == nullptr) return;
            for (uint64_t i = 0; i < count; ++i) {
                uint64_t to = 0;
                // A list cut short keeps the inputs read so far, so a large count costs no more
                // than the bytes present.
                if (!c.Take(idBytes, to)) break;
                item->inputs.push_back(static_cast<uint32_t>(to));
            }
        }
    }

    void ReadIpco(const Box& box) {
        Box property;
        for (uint64_t at = box.content; ReadBox(file, at, box.end, property); at = property.end) {
            // UINT32_MAX stands for "no size", both for other kinds of property and for an ispe
            // too short to read.
            uint32_t extent = UINT32_MAX;
            if (Is(property, "ispe")) {
                Cursor c(file, property.content, property.end);
                uint64_t width = 0, height = 0;
                if (c.Skip(4) && c.Take(4, width) && c.Take(4, height)) {
                    extent = static_cast<uint32_t>(extents.size());
                    extents.emplace_back(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
                }
            } else if (Is(property, "colr")) {
                Cursor c(file, property.content, property.end);
                uint64_t kind = 0;
                const bool icc = c.Take(4, kind) && (kind == 0x70726F66 /* prof */ || kind == 0x72494343 /* rICC */);
                // What is left after the four-byte kind is the profile itself. The offset recorded
                // is that of the box's type, 4 bytes past its start with either header length, so
                // that ReadHeifDraft can overwrite the type in place.
                if (icc && property.end - c.At() > kMaxProfileBytes)
                    meta.oversizedProfiles.push_back(property.start + 4);
            }
            // Properties of other kinds get an entry too, because ipma refers to them by their
            // position in ipco: leaving one out would shift the numbers of those after it.
            properties.emplace_back(extent != UINT32_MAX, extent);
            if (properties.size() > kMaxHeifItems * 16) return;
        }
    }

    void ReadIpma(const Box& box) {
        Cursor c(file, box.content, box.end);
        uint64_t version = 0, flags = 0, count = 0;
        if (!c.Take(1, version) || !c.Take(3, flags) || !c.Take(4, count)) return;
        for (uint64_t i = 0; i < count && !tooMany; ++i) {
            uint64_t id = 0, associations = 0;
            if (!c.Take(version < 1 ? 2 : 4, id) || !c.Take(1, associations)) return;
            for (uint64_t a = 0; a < associations; ++a) {
                uint64_t entry = 0;
                if (!c.Take(flags & 1 ? 2 : 1, entry)) return;
                // The top bit of an entry is a flag and not part of the number: with one-byte
                // entries, 0x81 means property 1. Numbers count from 1 and 0 means none, hence the
                // `number - 1` below.
                const uint64_t number = entry & (flags & 1 ? 0x7FFF : 0x7F);
                if (number == 0 || number > properties.size() || !properties[number - 1].first) continue;
                HeifItem* item = Item(static_cast<uint32_t>(id));
                if (item == nullptr) return;
                const auto& size = extents[properties[number - 1].second];
                // When an item is tied to several ispe properties, the last one listed stays.
                item->width = size.first;
                item->height = size.second;
                item->hasExtent = true;
            }
        }
    }

    void ReadIloc(const Box& box) {
        Cursor c(file, box.content, box.end);
        uint64_t version = 0, sizes = 0, more = 0, count = 0;
        if (!c.Take(1, version) || !c.Skip(3) || version > 2 || !c.Take(1, sizes) || !c.Take(1, more)) return;
        // Each half byte gives a field's width in bytes: 0x44 means 4-byte offsets and 4-byte
        // lengths. The index width exists only from version 1 on.
        const int offsetBytes = static_cast<int>(sizes >> 4), lengthBytes = static_cast<int>(sizes & 15);
        const int baseBytes = static_cast<int>(more >> 4), indexBytes = version > 0 ? static_cast<int>(more & 15) : 0;
        for (int bytes : {offsetBytes, lengthBytes, baseBytes, indexBytes})
            if (bytes != 0 && bytes != 4 && bytes != 8) return;
        if (!c.Take(version < 2 ? 2 : 4, count)) return;
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t id = 0, method = 0, base = 0, extentCount = 0;
            if (!c.Take(version < 2 ? 2 : 4, id)) return;
            if (version > 0 && !c.Take(2, method)) return;
            if (!c.Skip(2) || !c.Take(baseBytes, base) || !c.Take(2, extentCount)) return;
            uint64_t offset = 0, length = 0;
            // All extents are read even though only single ones are used, as the next item's entry
            // begins right after them.
            for (uint64_t e = 0; e < extentCount; ++e) {
                uint64_t extentIndex = 0;
                if (!c.Take(indexBytes, extentIndex) || !c.Take(offsetBytes, offset) || !c.Take(lengthBytes, length))
                    return;
            }
            method &= 15;
            const auto found = index.find(static_cast<uint32_t>(id));
            // Method 0 counts offsets from the start of the file, method 1 from the idat content.
            // Data placed in other ways or split into several extents leaves the item without
            // data, and its grid layout then goes unchecked.
            if (extentCount != 1 || method > 1 || found == index.end()) continue;
            HeifItem& item = meta.items[found->second];
            item.dataOffset = base + offset;
            item.dataLength = length;
            // Data in the meta box's own idat is placed once that is found.
            item.hasData = method == 0;
            // Bit 63 marks an offset that is still relative to idat; ReadHeifMeta takes it off
            // again.
            if (method == 1) item.dataOffset |= uint64_t{1} << 63;
        }
    }
};

// A grid's output size as its data gives it; false when it cannot be read.
bool GridSize(const HeifItem& grid, const uint8_t* file, size_t size, uint32_t& rows, uint32_t& columns,
              uint64_t& width, uint64_t& height) {
    // Ordered so that neither the subtraction nor the sum in the next line can wrap round.
    if (!grid.hasData || grid.dataOffset > size || size - grid.dataOffset < grid.dataLength) return false;
    Cursor c(file, grid.dataOffset, grid.dataOffset + grid.dataLength);
    uint64_t version = 0, flags = 0, rowsLess = 0, columnsLess = 0;
    if (!c.Take(1, version) || !c.Take(1, flags) || !c.Take(1, rowsLess) || !c.Take(1, columnsLess)) return false;
    // Bit 0 of the flags chooses between 32-bit and 16-bit output sizes.
    const int bytes = flags & 1 ? 4 : 2;
    if (!c.Take(bytes, width) || !c.Take(bytes, height)) return false;
    // Stored as one less than the number, so a byte of 7 means 8 rows, and a grid has 1 to 256 of
    // them.
    rows = static_cast<uint32_t>(rowsLess) + 1;
    columns = static_cast<uint32_t>(columnsLess) + 1;
    return true;
}

// These types are composed from other items. They alone count towards the nesting depth, and they
// add nothing to the bound on coded data.
bool IsDerived(const HeifItem& item) {
    return std::strcmp(item.type, "grid") == 0 || std::strcmp(item.type, "iovl") == 0 ||
           std::strcmp(item.type, "iden") == 0;
}

}  // namespace

std::optional<HeifMeta> ReadHeifMeta(const uint8_t* file, size_t size) {
    Box top;
    for (uint64_t at = 0; ReadBox(file, at, size, top); at = top.end) {
        if (!Is(top, "meta")) continue;
        MetaReader reader;
        reader.file = file;
        // A full box: version and flags come before the children.
        Box child;
        // Held back until all children are read: ReadIloc skips ids it does not know, and the iinf
        // box may come after the iloc.
        std::vector<Box> locations;
        for (uint64_t inner = top.content + 4; ReadBox(file, inner, top.end, child); inner = child.end) {
            if (Is(child, "iinf")) reader.ReadIinf(child);
            if (Is(child, "iref")) reader.ReadIref(child);
            if (Is(child, "iloc")) locations.push_back(child);
            if (Is(child, "idat")) {
                reader.idatContent = child.content;
                reader.hasIdat = true;
            }
            if (Is(child, "iprp")) {
                Box property;
                std::vector<Box> associations;
                for (uint64_t p = child.content; ReadBox(file, p, child.end, property); p = property.end) {
                    if (Is(property, "ipco")) reader.ReadIpco(property);
                    if (Is(property, "ipma")) associations.push_back(property);
                }
                // Run after the ipco box is read, wherever the two stand within iprp, since
                // ReadIpma looks properties up by number.
                for (const Box& box : associations) reader.ReadIpma(box);
            }
            if (reader.tooMany) return std::nullopt;
        }
        for (const Box& box : locations) reader.ReadIloc(box);
        for (HeifItem& item : reader.meta.items) {
            if (!(item.dataOffset >> 63)) continue;
            item.dataOffset &= ~(uint64_t{1} << 63);
            item.hasData = reader.hasIdat;
            // Turns an idat offset into a file offset: offset 8 in an idat whose content starts at
            // 500 becomes 508. Without an idat box the item stays without data.
            item.dataOffset += reader.idatContent;
        }
        if (reader.tooMany) return std::nullopt;
        return std::move(reader.meta);
    }
    return std::nullopt;
}

std::optional<std::string> HeifStructureFault(const HeifMeta& meta, const uint8_t* file, size_t size) {
    std::map<uint32_t, const HeifItem*> byId;
    // The map points into `meta.items`, which must stay unchanged while it is in use.
    for (const HeifItem& item : meta.items) byId.emplace(item.id, &item);
    if (meta.items.size() > kMaxHeifItems) return std::string("the file holds too many items");

    // How many derived pictures deep each item is, each found once. The
    // walk goes no deeper than allowed, so a long chain is refused after a
    // few steps, and a cycle as soon as it closes.
    constexpr int kVisiting = -1;
    std::map<uint32_t, int> depth;
    std::optional<std::string> fault;
    auto depthOf = [&](auto& self, const HeifItem& item, int level) -> int {
        if (!IsDerived(item)) return 0;
        const auto known = depth.find(item.id);
        if (known != depth.end()) {
            if (known->second == kVisiting) fault = "item " + std::to_string(item.id) + " is derived from itself";
            return known->second;
        }
        // Stops the descent itself: with a limit of 4, the fifth derived picture in a chain is
        // refused before its inputs are looked at.
        if (level > kMaxHeifDerivationDepth) {
            fault = "derived pictures nest more than " + std::to_string(kMaxHeifDerivationDepth) + " deep";
            return kVisiting;
        }
        depth[item.id] = kVisiting;
        int deepest = 0;
        for (uint32_t input : item.inputs) {
            const auto found = byId.find(input);
            if (found == byId.end()) continue;
            deepest = std::max(deepest, self(self, *found->second, level + 1));
            if (fault) return kVisiting;
        }
        // Needed beside the check on the level, because depths already found are reused. If the
        // inner grids come first in the list, they are stored as 1, 2, 3 and 4, and the one around
        // them is caught here at 5, though its level is only 1.
        if (deepest + 1 > kMaxHeifDerivationDepth) {
            fault = "derived pictures nest more than " + std::to_string(kMaxHeifDerivationDepth) + " deep";
            return kVisiting;
        }
        depth[item.id] = deepest + 1;
        return deepest + 1;
    };
    // Starts from each item in turn, so a bad chain is found even when the primary picture does
    // not lead to it.
    for (const HeifItem& item : meta.items) {
        depthOf(depthOf, item, 1);
        if (fault) return fault;
    }

    for (const HeifItem& item : meta.items) {
        if (std::strcmp(item.type, "grid") != 0) continue;
        uint32_t rows = 0, columns = 0;
        uint64_t width = 0, height = 0;
        if (!GridSize(item, file, size, rows, columns, width, height)) continue;
        // The grid's own data and its ispe property may disagree, so the tiles have to cover the
        // larger of the two in each direction.
        if (item.hasExtent) {
            width = std::max<uint64_t>(width, item.width);
            height = std::max<uint64_t>(height, item.height);
        }
        const auto tile = item.inputs.empty() ? byId.end() : byId.find(item.inputs.front());
        if (tile == byId.end() || !tile->second->hasExtent) continue;
        // Measured as if all tiles had the first one's size. With 6 rows and 8 columns of 512 x
        // 512 tiles, 4096 x 3072 is covered: a declared 4032 x 3024 passes, a width of 4608 does
        // not. The 64-bit product cannot overflow, as there are at most 256 columns.
        const uint64_t coveredWidth = uint64_t{columns} * tile->second->width;
        const uint64_t coveredHeight = uint64_t{rows} * tile->second->height;
        if (coveredWidth < width || coveredHeight < height)
            return "the grid of item " + std::to_string(item.id) + " declares " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels, but its " + std::to_string(rows) + " x " +
                   std::to_string(columns) + " tiles of " + std::to_string(tile->second->width) + " x " +
                   std::to_string(tile->second->height) + " cover only " + std::to_string(coveredWidth) + " x " +
                   std::to_string(coveredHeight);
    }
    return std::nullopt;
}

uint64_t HeifDeclaredDataBound(const HeifMeta& meta) {
    uint64_t bytes = kMetadataRoom;
    // Derived pictures are left out because the coded tiles they draw on are items counted by
    // themselves. A tile of 512 x 512 adds 2,097,152 bytes.
    for (const HeifItem& item : meta.items)
        if (item.hasExtent && !IsDerived(item)) bytes += uint64_t{item.width} * item.height * kCodedBytesPerPixel;
    return bytes;
}

// Meant to be called again as more of the stream arrives, with `data` starting at the file's first
// byte each time. Boxes already passed are not looked at again, because m_next keeps its place
// between calls.
HeifExtent::Answer HeifExtent::Follow(const uint8_t* data, size_t size, uint64_t limit) {
    for (;;) {
        const uint64_t most = std::min(limit, m_bound);
        if (m_next >= most) return {most, false};
        // A header may still be on its way; a short one at the very end is
        // found out when the stream ends.
        if (size < m_next + 8) return {most, false};
        uint64_t boxSize = Be(data + m_next, 4);
        uint64_t header = 8;
        if (boxSize == 1) {
            if (size < m_next + 16) return {most, false};
            boxSize = Be(data + m_next + 8, 8);
            header = 16;
        }
        // Bytes after the file's last box that are no box (a pipe running on
        // into zeros, say) are not the file's.
        if (!Printable(data + m_next + 4) || (boxSize != 0 && boxSize < header)) return {m_next, true};
        // A last box that runs to the end of the stream, or one larger than
        // anything may hold: as far as the pictures can need.
        if (boxSize == 0 || boxSize > most - m_next) return {most, false};
        // m_next stays on this box until it is there in full, so the next call reads its header
        // again. A meta box is thus parsed only once complete.
        if (m_next + boxSize > size) return {m_next + boxSize, false};
        if (std::memcmp(data + m_next + 4, "meta", 4) == 0) {
            // The buffer is passed from the file's start, not from the box, because ReadHeifMeta
            // walks the top-level boxes itself. If it returns nothing, m_bound stays as it was.
            if (const std::optional<HeifMeta> meta = ReadHeifMeta(data, static_cast<size_t>(m_next + boxSize)))
                m_bound = m_next + boxSize + HeifDeclaredDataBound(*meta);
        }
        m_next += boxSize;
    }
}
