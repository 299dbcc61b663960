// SPDX-License-Identifier: MIT
// The table the build generates from res/ (see Embed.cmake).
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
    int number;
    const char* type;
    const uint8_t* bytes;
    size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const size_t kEmbeddedResourceCount;
