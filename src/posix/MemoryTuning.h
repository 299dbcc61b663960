// SPDX-License-Identifier: MIT
// Keeps freed picture blocks in the process for reuse, and lets large blocks
// live on huge pages.
#pragma once

#include <cstddef>

// Every effect and every repaint allocates picture-sized blocks and frees
// others of the same size. glibc returns large blocks to the system at once,
// and touching fresh pages again costs more than the operations themselves
// (a 4000 x 3000 rotation spent most of its time in page faults). Raising the
// mmap and trim thresholds keeps those blocks in the heap. Called once at the
// start of each program.
void TunePictureMemory();

// Asks the system to back the whole 2 MB pages inside a freshly allocated
// block with huge pages. A 12-megapixel picture otherwise takes about 9000
// page faults the first time it is written, which cost as much as decoding
// it on a virtual machine; with huge pages it takes about twenty. Small
// blocks and systems without transparent huge pages are left as they are.
void AdviseHugePages(void* block, size_t size);
