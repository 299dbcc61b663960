// Keeps freed picture blocks in the process for reuse.
#pragma once

// Every effect and every repaint allocates picture-sized blocks and frees
// others of the same size. glibc returns large blocks to the system at once,
// and touching fresh pages again costs more than the operations themselves
// (a 4000 x 3000 rotation spent most of its time in page faults). Raising the
// mmap and trim thresholds keeps those blocks in the heap. Called once at the
// start of each program.
void TunePictureMemory();
