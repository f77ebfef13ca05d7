#pragma once

namespace lintora::app {

// Window designs give positions and sizes in twips; 15 twips are one pixel at 96 dots per inch.
constexpr int Px(int twips) {
    return (twips >= 0 ? twips + 7 : twips - 7) / 15;
}

// Font sizes are given in points; at 96 dots per inch a point is 4/3 pixel.  Pixel sizes keep
// the layout the same whatever the screen reports as its resolution.
constexpr int PointsToPixels(double points) {
    return static_cast<int>(points * 96.0 / 72.0 + 0.5);
}

}  // namespace lintora::app
