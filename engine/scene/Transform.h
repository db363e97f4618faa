#pragma once
// Transform: placement of a GameObject and its place in the hierarchy.
//
// Local values (position, rotation, scale) are stored; world values are
// computed on demand from the parent chain and cached until something above
// or at this transform changes (a dirty flag pushed down to the children).
// Children are kept in sibling order; the roots of a scene are ordered the
// same way by the scene.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : m_gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return m_gameObject; }

    // Local placement, relative to the parent.
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const;  // degrees, each in [0, 360)
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s);
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    // World placement.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const;  // degrees, each in [0, 360)
    void SetEulerAngles(Vector3 degrees);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    // World scale as the product of the scales up the chain (exact without skew).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Directions: rotation only.
    Vector3 TransformDirection(Vector3 localDir) const { return rotation() * localDir; }
    Vector3 InverseTransformDirection(Vector3 worldDir) const { return rotation().Inverse() * worldDir; }
    // Vectors: rotation and scale, no translation.
    Vector3 TransformVector(Vector3 localVec) const;
    Vector3 InverseTransformVector(Vector3 worldVec) const;

    void Translate(Vector3 worldOffset) { SetPosition(position() + worldOffset); }
    // Turns by Euler angles in degrees about the local axes.
    void Rotate(Vector3 eulerDegrees) {
        SetLocalRotation(m_localRotation * Quaternion::FromEuler(eulerDegrees));
    }
    // Turns so that forward points at `worldTarget`.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    // Moves this transform under `parent` (nullptr: a root of its scene), as
    // the last sibling. With worldPositionStays the world placement is kept
    // (the local values are recomputed), otherwise the local values are kept.
    // Refuses (logs, returns false) to make a transform its own ancestor or to
    // cross scenes.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    // The i-th child in sibling order, nullptr when out of range.
    Transform* GetChild(int index) const;
    // Descendant by path of child names separated by "/" ("Root/BG/btnClose");
    // inactive children are found too. The first child with a matching name
    // wins at every step. nullptr when any step is missing; "" is this transform.
    Transform* Find(std::string_view path) const;
    // First descendant (depth first, in sibling order) with this name.
    Transform* FindRecursive(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class Scene;

    void MarkDirty();
    void UpdateWorld() const;
    std::vector<Transform*>& SiblingList() const;
    void DetachFromParent();

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();

    mutable bool m_localDirty = true;
    mutable Matrix4 m_local;
    mutable bool m_dirty = true;
    mutable Matrix4 m_world;
    mutable Quaternion m_worldRotation;
    mutable Vector3 m_worldScale = Vector3::one();
    mutable bool m_inverseDirty = true;
    mutable Matrix4 m_worldInverse;
};

}  // namespace engine
