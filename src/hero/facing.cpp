/*
 * Converts between facing codes, stick vectors and rotations. Stick angles start at +x while
 * rotations start at up, hence the 90 degree shift between them.
 */
#include "hero/facing.h"

#include <cmath>

std::optional<FacingInfo> FacingOf(int code) {
    switch (code) {
        case 1:
            return FacingInfo{{-1, 0}, 90};
        case 2:
            return FacingInfo{{0, 1}, 0};
        case 3:
            return FacingInfo{{1, 0}, -90};
        case 4:
            return FacingInfo{{0, -1}, 180};
        case 5:
            return FacingInfo{{-1, 1}, 45};
        case 6:
            return FacingInfo{{1, 1}, -45};
        case 7:
            return FacingInfo{{1, -1}, -135};
        case 8:
            return FacingInfo{{-1, -1}, -225};
        // -225 is the same turn as 135, so compare rotations modulo 360.
        default:
            return std::nullopt;
    }
}

float RotationFromAim(float aimDegree, int facingCode) {
    // An aim of 135 gives 45, the rotation of code 5.
    if (aimDegree < 361) return aimDegree - 90;
    auto f = FacingOf(facingCode);
    return f ? f->rotation : kNoAim;
}

float Degree::GetDegree(float gamePadH, float gamePadV) {
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    double h = gamePadH, v = gamePadV;
    double m = std::sqrt(h * h + v * v);
    // 0 / 0 gives not-a-number for the zero vector, the "no input" signal.
    if (v >= 0) return static_cast<float>(std::acos(h / m) * kToDegrees);
    // Lower left: (-1, -1) gives 180 + 45 = 225.
    if (h <= 0) return static_cast<float>(180.0 + std::acos(std::fabs(h) / m) * kToDegrees);
    // Lower right: (1, -1) gives 360 - 45 = 315.
    return static_cast<float>(360.0 - std::acos(std::fabs(h) / m) * kToDegrees);
}
