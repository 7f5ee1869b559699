/*
 * Tells in words why Box2D would refuse a shape, and gives an empty string when it would not.
 * Polygons go through the same welding, hull and area steps that Box2D takes, on local arrays, so
 * the caller's points stay unchanged. Collider::ShapeProblem brings a collider's shapes into world
 * lengths first and reports the first one that fails.
 */
#include "platform/shape_check.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/object.h"
#include "platform/physics.h"

namespace engine {

namespace {

// The area Box2D computes for a hull in order (triangles from the first corner).
float HullArea(const b2Vec2* vs, int count) {
    // A unit square counter-clockwise from (0,0) gives 0 + 0.5 + 0.5 + 0 = 1: the first and last
    // triangles are flat, as two of their corners coincide.
    float area = 0;
    const b2Vec2 s = vs[0];
    for (int i = 0; i < count; ++i) {
        b2Vec2 p1 = vs[0] - s;
        b2Vec2 p2 = vs[i] - s;
        b2Vec2 p3 = i + 1 < count ? vs[i + 1] - s : vs[0] - s;
        area += 0.5f * b2Cross(p2 - p1, p3 - p1);
    }
    return area;
}

}  // namespace

std::string PolygonProblem(const Vec2* points, int count) {
    if (count < 3 || count > b2_maxPolygonVertices)
        return "a shape needs 3 to " + std::to_string(b2_maxPolygonVertices) + " corners";
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return "a corner is not a finite number";
    // The steps of b2PolygonShape::Set, without its asserts.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    // Corners are compared with those kept so far, in the order given, by squared distance; of a
    // close pair the earlier one stays.
    for (int i = 0; i < count; ++i) {
        b2Vec2 v(points[i].x, points[i].y);
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = b2DistanceSquared(v, ps[j]) >= weld;
        if (unique) ps[n++] = v;
    }
    const std::string tooSmall =
        "the shape is thinner or smaller than the physics allows (corners "
        "less than " +
        std::to_string(0.5f * b2_linearSlop) + " apart merge)";
    if (n < 3) return tooSmall;
    // The rightmost corner, the lower one on a tie, is sure to lie on the hull, so the wrapping
    // can start and end there.
    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    int hull[b2_maxPolygonVertices];
    int m = 0;
    // Gift wrapping: from each hull corner, ie ends as the one that has no other corner to the
    // right of the line to it, so the hull runs counter-clockwise. The check on m also keeps the
    // writes inside hull.
    for (int ih = i0;;) {
        if (m >= n) return tooSmall;  // no closed hull
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            // Of corners in one line the farthest wins, so a corner in the middle of an edge drops
            // out.
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return tooSmall;
    b2Vec2 vs[b2_maxPolygonVertices];
    for (int i = 0; i < m; ++i)
        vs[i] = ps[hull[i]];
    for (int i = 0; i < m; ++i) {
        b2Vec2 edge = vs[i + 1 < m ? i + 1 : 0] - vs[i];
        // Asked as "not above", so that a NaN fails too.
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return tooSmall;
    }
    if (!(HullArea(vs, m) > b2_epsilon)) return tooSmall;
    return "";
}

std::string CircleProblem(Vec2 center, float radius) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y))
        return "the centre is not a finite number";
    if (!(radius > 0) || !std::isfinite(radius)) return "radius must be above 0 and finite";
    return "";
}

std::string Collider::ShapeProblem() const {
    std::vector<ColliderShape> shapes;
    AppendShapes(shapes);
    const GameObject& o = Object();
    // As the physics makes them: in world lengths (a body's own transform keeps them).
    Vec2 scale = o.LossyScale();
    // A circle stays a circle under uneven scale and takes the larger axis: scale (2, -3) turns
    // radius 0.5 into 1.5.
    float circleScale = std::max(std::abs(scale.x), std::abs(scale.y));
    for (const ColliderShape& s : shapes) {
        std::string why;
        if (s.circle) {
            why = CircleProblem(o.TransformPoint(s.center), s.radius * circleScale);
        } else {
            Vec2 pts[b2_maxPolygonVertices];
            // The copy is capped to the array, but the true count is passed on: PolygonProblem
            // refuses one above the limit before it reads a point.
            int n = std::min(s.count, static_cast<int>(b2_maxPolygonVertices));
            for (int i = 0; i < n; ++i)
                pts[i] = o.TransformPoint(s.points[i]);
            why = PolygonProblem(pts, s.count);
        }
        if (!why.empty()) return std::string(TypeName()) + ": " + why;
    }
    return "";
}

}  // namespace engine
