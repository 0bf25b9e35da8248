#pragma once

// Geometry of a circular pan-tilt control pad drawn by the host: a pad of
// radius r centred at (c, c), y growing downwards, cut into four sectors.

constexpr int kPadRimPoints = 8;

// The eight rim points around (0, 0), with a = r / 1.5 and b = sqrt(r^2 - a^2)
// (each truncated): (-a,-b) (0,-r) (a,-b) (r,0) (a,b) (0,r) (-a,b) (-r,0).
void getSector(int r, int points[kPadRimPoints][2]);

// One sector as four points (eight ints): the centre (c, c), then three rim
// points moved by (c, c): up 0, 1, 2; right 2, 3, 4; down 4, 5, 6; left 6, 7, 0.
void getup(int c, int out[8], int points[kPadRimPoints][2]);
void getright(int c, int out[8], int points[kPadRimPoints][2]);
void getdown(int c, int out[8], int points[kPadRimPoints][2]);
void getleft(int c, int out[8], int points[kPadRimPoints][2]);
