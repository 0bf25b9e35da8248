/*
 * Computes the rim points of a round pad and cuts them into four-point shapes; getSector must fill
 * the points before the four direction functions shift and copy them.
 */
#include "Global/PtzPad.h"

#include <cmath>

namespace {

constexpr double kSideDivisor = 1.5;

// Writes the centre and the three rim points from `first` on, shifted to the pad.
void sector(int c, int out[8], int points[kPadRimPoints][2], int first)
{
    out[0] = c;
    out[1] = c;
    for (int i = 0; i < 3; ++i) {
        const int* point = points[(first + i) % kPadRimPoints];
        out[2 + 2 * i] = point[0] + c;
        out[3 + 2 * i] = point[1] + c;
    }
}

} // namespace

void getSector(int r, int points[kPadRimPoints][2])
{
    // With r = 150, side is 100, so a is 100 and b is 111, truncated from sqrt(22500 - 10000). The
    // square is taken in double because a large r would overflow int.
    const double side = r / kSideDivisor;
    const int a = static_cast<int>(side);
    const int b = static_cast<int>(std::sqrt(double(r) * r - side * side));
    // Clockwise on screen from the upper left; neighbouring sectors start two points apart and so
    // share a corner.
    const int rim[kPadRimPoints][2] = {{-a, -b}, {0, -r}, {a, -b}, {r, 0}, {a, b}, {0, r}, {-a, b}, {-r, 0}};
    for (int i = 0; i < kPadRimPoints; ++i) {
        points[i][0] = rim[i][0];
        points[i][1] = rim[i][1];
    }
}

void getup(int c, int out[8], int points[kPadRimPoints][2]) { sector(c, out, points, 0); }

void getright(int c, int out[8], int points[kPadRimPoints][2]) { sector(c, out, points, 2); }

void getdown(int c, int out[8], int points[kPadRimPoints][2]) { sector(c, out, points, 4); }

void getleft(int c, int out[8], int points[kPadRimPoints][2]) { sector(c, out, points, 6); }
