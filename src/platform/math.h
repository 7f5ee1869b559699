// Small value types shared by every engine service.
#pragma once

#include <climits>
#include <cmath>

namespace engine {

// Equality compares the floats exactly, so two results that differ only by rounding are unequal.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // A vector of length 1e-6 or less gives (0, 0) rather than a division by almost nothing, so
    // the result need not have length 1. (3, 4) has length 5 and gives (0.6, 0.8).
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Converts implicitly: a Vec2 passed where a Vec3 is wanted gets z 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}
// Depth counts here: (0, 0, 0) to (3, 4, 12) is 13, while the Vec2 overload gives 5 for the same x
// and y.
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

// a + b and a - b held to the int range: counts such as health never wrap.
constexpr int SaturatingAdd(int a, int b) {
    // Widened before adding, since signed int overflow is undefined: INT_MAX + 1 is formed as
    // 2147483648, then clamped to 2147483647.
    long long s = static_cast<long long>(a) + b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}
constexpr int SaturatingSub(int a, int b) {
    // Subtracts directly instead of adding -b, because -INT_MIN does not fit an int; 0 - INT_MIN
    // gives INT_MAX.
    long long s = static_cast<long long>(a) - b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

// Colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
