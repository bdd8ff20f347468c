// Where an entity sits: local position, Z rotation (degrees, counter-clockwise) and scale,
// with world values through the parent chain.
#pragma once
#include "engine/Math.h"
#include <cstddef>

class Entity;

// A 2D affine map plus a depth offset: world = M * local.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;   // columns (a, b) and (c, d)
    float tx = 0, ty = 0, tz = 0;
    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vector3 ApplyVector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, v.z}; }
    Affine2D operator*(const Affine2D& o) const;
    Affine2D Inverse() const;
    static Affine2D TRS(Vector3 position, float degrees, Vector3 scale);
};

class Transform {
public:
    explicit Transform(Entity& owner) : entity(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Entity& entity;

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(Vector3 p) { localPos = p; }
    float localRotationZ() const { return localRotZ; }
    void SetLocalRotationZ(float degrees) { localRotZ = degrees; }
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(Vector3 s) { localScl = s; }

    Vector3 position() const;               // world position
    void SetPosition(Vector3 world);
    float rotationZ() const;                 // world rotation in degrees
    Vector3 lossyScale() const;              // world scale (no shear)

    Affine2D LocalMatrix() const { return Affine2D::TRS(localPos, localRotZ, localScl); }
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().Apply(world); }

    Transform* parent() const;
    // Re-parents the entity (nullptr = top level). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const;

private:
    Vector3 localPos{0, 0, 0};
    float localRotZ = 0;
    Vector3 localScl{1, 1, 1};
};
