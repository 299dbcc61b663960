// SPDX-License-Identifier: MIT
#include "resources/Resources.h"

#include "resources/EmbeddedResources.h"

// Scans the generated table from its start for the first entry matching both number and type,
// handing back a pointer into that table; ResourceBytes builds on it and copies the bytes out.
ResourceData FindResource(int number, const std::string& type) {
    for (size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResource& r = kEmbeddedResources[i];
        if (r.number == number && type == r.type) return ResourceData{r.bytes, r.size};
    }
    return ResourceData{};
}

std::vector<uint8_t> ResourceBytes(int number, const std::string& type) {
    const ResourceData r = FindResource(number, type);
    return r ? std::vector<uint8_t>(r.bytes, r.bytes + r.size) : std::vector<uint8_t>();
}
