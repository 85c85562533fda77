// Resource ids of the window-utility tests (WindowTestResources.rc).
#pragma once

// An 8 x 4 picture of 16 colours. Top row, left to right: black, dark grey
// (128), light grey (192), white, then red; the three rows below are red.
// The unused palette entries hold colours that match no key colour.
#define TEST_SYSCOLORS_BITMAP "TEST_SYSCOLORS"
// A damaged picture: its header promises 8 x 400 pixels of 16 colours, but
// the pixels stop after the first row.
#define TEST_TRUNCATED_BITMAP "TEST_TRUNCATED"

#define IDS_TEST_TOOLTIP 2000
