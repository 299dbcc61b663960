// SPDX-License-Identifier: MIT
// What a HEIF file's boxes declare, read without decoding anything.
//
// libheif trusts a file's structure: a grid may declare any size whatever its
// tiles cover (the rest is allocated and left black), grids may take other
// grids as tiles to any depth (a megabyte of stack and heap per level), and
// an embedded profile of any size is copied. A few hundred bytes can cost
// gigabytes that way. These are checked here first, from the boxes alone,
// so that such a file is refused (or its profile dropped) before the library
// sees it; and a stream that goes on and on is read no further than the
// pictures it declares can need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/codecs/WholeInput.h"

// Deepest chain of derived pictures (a grid of grids, an overlay of a grid)
// a file may ask for; phones write one level (a grid of coded tiles).
constexpr int kMaxHeifDerivationDepth = 4;
// Most items a file may hold: a phone's photo has a few dozen, a 200 MP grid
// some hundreds.
constexpr size_t kMaxHeifItems = 65536;

struct HeifItem {
    uint32_t id = 0;
    char type[5] = {};               // "hvc1", "av01", "grid", ... ("" when the entry names none)
    uint32_t width = 0, height = 0;  // its spatial extent, when it declares one
    bool hasExtent = false;
    std::vector<uint32_t> inputs;  // the pictures it is derived from, in order
    // Where its data lies in the file, when in one extent: a grid's layout.
    uint64_t dataOffset = 0, dataLength = 0;
    bool hasData = false;
};

struct HeifMeta {
    std::vector<HeifItem> items;
    // The file offsets of the colour boxes whose ICC profile is larger than
    // a profile may be (see kMaxProfileBytes).
    std::vector<uint64_t> oversizedProfiles;
};

// Reads the meta box found among the top-level boxes of `file`. Nothing
// (std::nullopt) when there is no readable meta box: libheif then finds
// what is wrong in its own words.
std::optional<HeifMeta> ReadHeifMeta(const uint8_t* file, size_t size);

// What is wrong with the file's derived pictures, or nothing: a chain deeper
// than kMaxHeifDerivationDepth, a cycle, or a grid whose tiles do not cover
// the size it declares.
std::optional<std::string> HeifStructureFault(const HeifMeta& meta, const uint8_t* file, size_t size);

// Bytes the coded pictures the meta box declares can take at most, with room
// for the metadata beside them.
uint64_t HeifDeclaredDataBound(const HeifMeta& meta);

// Follows the top-level boxes of a HEIF file as it is read from a stream:
// the file ends where a box ends and no box follows, and goes no further than
// its meta box's pictures can need.
class HeifExtent : public DeclaredExtent {
public:
    Answer Follow(const uint8_t* data, size_t size, uint64_t limit) override;

private:
    uint64_t m_next = 0;            // the next top-level box's header
    uint64_t m_bound = UINT64_MAX;  // the most the file can need, once its meta box is read
};
