/*
 * Builds each entity's matrix from its local position, rotation and scale, and derives world
 * values by walking up the parent chain. Nothing is cached: each world query repeats the walk, so
 * it sees the current local values of all ancestors. Writing a world position goes the other way,
 * through the inverse of the parent's matrix.
 */
#include "engine/Transform.h"
#include "engine/Entity.h"
#include <cassert>
#include <numbers>

// The result applies `o` first and then this map, so the parent's matrix stands on the left.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    // Depth is only added, untouched by rotation or scale.
    r.tz = tz + o.tz;
    return r;
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    Affine2D r;
    if (det == 0) {   // a zero scale collapses everything onto the origin
        r.a = r.b = r.c = r.d = 0;
        r.tx = -tx; r.ty = -ty; r.tz = -tz;
        return r;
    }
    const float inv = 1.0f / det;
    r.a = d * inv; r.b = -b * inv; r.c = -c * inv; r.d = a * inv;
    // The offset is the original one sent through the inverted 2x2 part and negated, so that the
    // point (tx, ty) maps back to the origin.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

Affine2D Affine2D::TRS(Vector3 p, float degrees, Vector3 s) {
    Affine2D m;
    // Skipping the trigonometry keeps the zeros and scales of an unrotated entity exact.
    if (degrees == 0) {
        m.a = s.x; m.b = 0; m.c = 0; m.d = s.y;
    } else {
        const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        m.a = cs * s.x; m.b = sn * s.x; m.c = -sn * s.y; m.d = cs * s.y;
    }
    m.tx = p.x; m.ty = p.y; m.tz = p.z;
    return m;
}

Affine2D Transform::LocalToWorld() const {
    Affine2D m = LocalMatrix();
    for (const Entity* p = entity.parent(); p; p = p->parent()) m = p->transform().LocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    const Entity* p = entity.parent();
    // localPos is measured in the parent's space, so the parent's matrix is used, not this
    // entity's own.
    return p ? p->transform().TransformPoint(localPos) : localPos;
}

void Transform::SetPosition(Vector3 world) {
    const Entity* p = entity.parent();
    localPos = p ? p->transform().InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    float r = localRotZ;
    // Angles are summed without wrapping: 270 under a parent at 180 gives 450.
    for (const Entity* p = entity.parent(); p; p = p->parent()) r += p->transform().localRotZ;
    return r;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScl;
    for (const Entity* p = entity.parent(); p; p = p->parent()) {
        const Vector3 ps = p->transform().localScl;
        // Scales multiply per axis, with rotations between the levels left out.
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Transform* Transform::parent() const {
    Entity* p = entity.parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return entity.childCount(); }

Transform& Transform::GetChild(std::size_t index) const { return entity.GetChild(index)->transform(); }
