// SPDX-License-Identifier: MIT
// The pseudo-random source of the noise effect: the classic linear
// congruential generator (state * 214013 + 2531011, value = bits 16..30).
// Its state starts at 1 when the program starts and is never reseeded, so
// the noise sequence continues from one noise command to the next and is the
// same in every run.
#pragma once

int PictureRand();
// Puts the generator back to its start-up state (or `seed`): the tests
// repeat a sequence this way, and the command line, with PictureRandState,
// gives each of several outputs the noise a run of its own would get.
void PictureSrand(unsigned seed = 1);
unsigned PictureRandState();
