// SPDX-License-Identifier: MIT
// Resources compiled into the program: the built-in decoration pictures
// (type "GifFrame"), found by number as the editor asks for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ResourceData {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    explicit operator bool() const { return bytes != nullptr; }
};

// The resource `number` of `type`, or an empty result when there is none.
ResourceData FindResource(int number, const std::string& type);

// The bytes as a vector (empty when there is no such resource).
std::vector<uint8_t> ResourceBytes(int number, const std::string& type);
