/*
 * Stores local placement and derives world placement lazily. A setter writes local values and
 * marks the subtree dirty; a world getter calls UpdateWorld, which first brings the parent chain
 * up to date and then caches its own result. World setters convert into the parent's space and go
 * through the local setters. Hierarchy changes edit the sibling list, which is the parent's
 * children or the scene's roots, and SetParent also invalidates the cached placement.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// ------------------------------------------------------------ local values

namespace {
// The very same value, bit for bit (a set that changes nothing dirties nothing;
// -0 and 0 count as different, so the world values stay exactly as computed).
template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing bytes is exact only for types without padding, since padding bytes would be
    // compared too.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::SetLocalPosition(Vector3 p) {
    if (SameBits(m_localPosition, p)) return;
    m_localPosition = p;
    m_localDirty = true;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Normalizing comes before the comparison because the stored value is normalized; a scaled
    // copy of the current rotation could otherwise look like a change.
    q = q.normalized();
    if (SameBits(m_localRotation, q)) return;
    m_localRotation = q;
    m_localDirty = true;
    MarkDirty();
}

Vector3 Transform::localEulerAngles() const {
    return m_localRotation.ToEuler();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    SetLocalRotation(Quaternion::FromEuler(degrees));
}

void Transform::SetLocalScale(Vector3 s) {
    if (SameBits(m_localScale, s)) return;
    m_localScale = s;
    m_localDirty = true;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    q = q.normalized();
    if (SameBits(m_localPosition, p) && SameBits(m_localRotation, q)) return;
    // Both values are written before a single MarkDirty, so no world value is computed from a
    // half-applied placement.
    m_localPosition = p;
    m_localRotation = q;
    m_localDirty = true;
    MarkDirty();
}

// ------------------------------------------------------------ world values

void Transform::MarkDirty() {
    // A dirty transform always has dirty descendants (a child computes its
    // parent first), so an already dirty subtree needs no walk.
    if (m_dirty) return;
    // Every path that changes placement must end up here, or world getters go on returning the
    // cached values.
    m_dirty = true;
    m_inverseDirty = true;
    for (Transform* child : m_children) child->MarkDirty();
}

// Const, yet it writes the mutable caches, so a plain read such as position() modifies a dirty
// transform and must not run on two threads at once.
void Transform::UpdateWorld() const {
    if (!m_dirty) return;
    // The local matrix changes only when a local value does: a child of a
    // moving parent recomputes its world matrix without rebuilding its own.
    if (m_localDirty) {
        m_local = Matrix4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_localDirty = false;
    }
    const Matrix4& local = m_local;
    if (m_parent) {
        // The recursion climbs until it meets a clean ancestor or the root. Cleaning the parent
        // first keeps the rule MarkDirty relies on: a clean transform never sits below a dirty
        // one.
        m_parent->UpdateWorld();
        m_world = m_parent->m_world * local;
        m_worldRotation = (m_parent->m_worldRotation * m_localRotation).normalized();
        m_worldScale = Vector3::Scale(m_parent->m_worldScale, m_localScale);
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_dirty = false;
    // Only flagged here; the inversion itself waits until worldToLocalMatrix asks for it, so
    // transforms that are only read forwards never pay for it.
    m_inverseDirty = true;
}

const Matrix4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return m_world;
}

Matrix4 Transform::worldToLocalMatrix() const {
    UpdateWorld();
    if (m_inverseDirty) {
        m_worldInverse = m_world.Inverse();
        m_inverseDirty = false;
    }
    return m_worldInverse;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return m_world.GetTranslation();
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the local one is the parent's inverse times q. With
    // the parent turned 90 degrees about an axis and q 120 about the same axis, the local turn is
    // 30.
    SetLocalRotation(m_parent ? m_parent->rotation().Inverse() * q : q);
}

Vector3 Transform::eulerAngles() const {
    return rotation().ToEuler();
}

void Transform::SetEulerAngles(Vector3 degrees) {
    SetRotation(Quaternion::FromEuler(degrees));
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    if (m_parent)
        SetLocalPositionAndRotation(m_parent->InverseTransformPoint(p), m_parent->rotation().Inverse() * q);
    else
        SetLocalPositionAndRotation(p, q);
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return m_worldScale;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    UpdateWorld();
    return m_world.MultiplyPoint3x4(localPoint);
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return worldToLocalMatrix().MultiplyPoint3x4(worldPoint);
}

Vector3 Transform::TransformVector(Vector3 localVec) const {
    UpdateWorld();
    return m_world.MultiplyVector(localVec);
}

Vector3 Transform::InverseTransformVector(Vector3 worldVec) const {
    return worldToLocalMatrix().MultiplyVector(worldVec);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target at or almost at this position gives no direction to face, so the rotation stays as
    // it is.
    if (dir.sqrMagnitude() <= Mathf::Epsilon) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// --------------------------------------------------------------- hierarchy

std::vector<Transform*>& Transform::SiblingList() const {
    return m_parent ? m_parent->m_children : m_gameObject->scene()->m_roots;
}

// Leaves this transform in no list, with cached world values untouched. The caller must then put
// it in a list and mark it dirty, as SetParent does. The list has to be looked up before m_parent
// is cleared, because m_parent decides which list it is.
void Transform::DetachFromParent() {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
    m_parent = nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Setting the same parent again succeeds without moving this transform to the last place among
    // its siblings.
    if (parent == m_parent) return true;
    if (parent) {
        if (parent->m_gameObject->scene() != m_gameObject->scene()) {
            Log::Error("Transform.SetParent: \"" + m_gameObject->name + "\" and \"" +
                       parent->m_gameObject->name + "\" are in different scenes");
            return false;
        }
        // IsChildOf also holds for the transform itself, so this one test refuses both
        // self-parenting and a descendant as parent. A cycle would make the walks up the parent
        // chain endless.
        if (parent->IsChildOf(this)) {
            Log::Error("Transform.SetParent: \"" + parent->m_gameObject->name + "\" is \"" +
                       m_gameObject->name + "\" or below it; a transform cannot be its own ancestor");
            return false;
        }
    }
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    // The world placement must be read before detaching, while the old parent chain still defines
    // it.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    DetachFromParent();
    // Assigned before SiblingList is called, so that the call returns the new parent's children,
    // or the roots for nullptr.
    m_parent = parent;
    SiblingList().push_back(this);
    if (worldPositionStays) {
        if (parent) {
            m_localPosition = parent->InverseTransformPoint(worldPos);
            m_localRotation = (parent->rotation().Inverse() * worldRot).normalized();
            // Scale is divided out per axis: a world scale of 6 under a parent scale of 2 becomes
            // a local 3.
            Vector3 ps = parent->lossyScale();
            // A zero parent scale cannot be undone; keep that component as it was.
            for (size_t i = 0; i < 3; ++i)
                if (std::fabs(ps[i]) > Mathf::Epsilon) m_localScale[i] = worldScale[i] / ps[i];
        } else {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    // The local fields were written directly instead of through the setters, so the cached local
    // matrix has to be invalidated here.
    m_localDirty = true;
    m_dirty = false;  // force the walk: the whole subtree has a new world placement
    MarkDirty();
    // Runs last, when the parent link, the sibling list and the dirty flags already describe the
    // new place.
    m_gameObject->RefreshActive();
    return true;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(m_children.size())) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    if (path.empty()) return const_cast<Transform*>(this);
    while (cur) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        // An empty step fails the whole search, so "/A", "A//B" and "A/" all give nullptr.
        if (step.empty()) return nullptr;
        const Transform* next = nullptr;
        for (const Transform* child : cur->m_children)
            if (child->m_gameObject->name == step) {
                next = child;
                break;
            }
        // A missing child makes this null, which ends the loop and becomes the result.
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::FindRecursive(std::string_view name) const {
    for (Transform* child : m_children) {
        if (child->m_gameObject->name == name) return child;
        if (Transform* t = child->FindRecursive(name)) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The range is that of the list without this transform. In A, B, C, moving A to 2 leaves B, C
    // and inserts at the end, giving B, C, A; a larger index is clamped to the same place.
    index = Mathf::Clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

}  // namespace engine
