// SPDX-License-Identifier: MIT
// How many cores this process may run on: the CPUs its affinity mask allows
// (taskset, a container's or a batch scheduler's cpuset), not every core of
// the machine. A batch job given 4 of a node's 64 cores starts 4 workers,
// and a worker held to one core splits no rows.
#pragma once

// At least 1.
unsigned AvailableCores();
