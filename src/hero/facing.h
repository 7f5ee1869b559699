// The facing code (1 left, 2 up, 3 right, 4 down, 5 up-left, 6 up-right, 7 down-right,
// 8 down-left), its direction vector and the rotation of the aim marker and projectiles, and the
// stick angle.
#pragma once

#include <optional>

#include "platform/math.h"

// Rotation value that means "no aim".
inline constexpr float kNoAim = 666.0f;

struct FacingInfo {
    engine::Vec2 vector;  // not normalised: diagonals are (+-1, +-1)
    float rotation;       // degrees, 0 points up
};

// Empty for a code outside 1..8.
std::optional<FacingInfo> FacingOf(int code);

// The rotation for an aim angle from Degree::GetDegree: angle - 90 when the angle is below 361,
// else (no aim, not-a-number included) the rotation of the facing code, or kNoAim for a code
// outside 1..8.
float RotationFromAim(float aimDegree, int facingCode);

class Degree {
  public:
    // Angle of (h, v) in degrees, 0 along +x, counter-clockwise, in [0, 360); not-a-number for
    // the zero vector.
    static float GetDegree(float gamePadH, float gamePadV);
};
