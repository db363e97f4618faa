// Math: the non-trivial parts of Quaternion and Matrix4.
//
//   Quaternion  - Euler conversions, look/from-to rotations, Slerp
//   Matrix4     - TRS, projections, LookAt, product, inverse
#include "engine/core/Math.h"

namespace engine {

// ---------------------------------------------------------------- Quaternion

Quaternion Quaternion::FromEuler(Vector3 d) {
    // q = qy * qx * qz: Z is applied first, then X, then Y.
    const float hx = d.x * Mathf::Deg2Rad * 0.5f;
    const float hy = d.y * Mathf::Deg2Rad * 0.5f;
    const float hz = d.z * Mathf::Deg2Rad * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // A quaternion holds the sine and cosine of half its angle. For d = (0, 90, 0), qy is (0,
    // 0.707, 0, 0.707), the other two are identity, and the product is qy.
    Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    return (qy * qx) * qz;
}

// The axis may have any length, since it is normalized here; one with no direction gives no
// rotation.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    const float h = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Brings the signed angles that asin and atan2 give ToEuler into 0 to 360, so -90 is reported as
// 270.
static float WrapDegrees(float deg) {
    float r = Mathf::Repeat(deg, 360.0f);
    // Values a hair below 360 read as 0 so round trips stay tidy.
    if (r > 360.0f - 1e-4f) r = 0;
    return r;
}

// The caller keeps velocity between calls: it is read and rewritten here. From 0 towards 10 at
// rest, with smoothTime 1, deltaTime 0.1 and a high maxSpeed, omega is 2 and decay about 0.819, so
// the result is about 0.17 and velocity about 3.28.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // A critically damped spring, integrated with the usual rational
    // approximation of exp(-omega * dt).
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    // The real target is kept for the overshoot test, because target is moved closer below when
    // the distance is over maxChange.
    const Vector3 goal = target;
    const float maxChange = maxSpeed * smoothTime;
    if (change.sqrMagnitude() > maxChange * maxChange) change = change.normalized() * maxChange;
    target = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never past the goal: stop on it.
    if (Dot(goal - current, output - goal) > 0) {
        // goal - current and output - goal point the same way only when the step has passed the
        // goal. Velocity is zeroed as well, or the next call would carry on beyond it.
        output = goal;
        velocity = zero();
    }
    return output;
}

// Undoes FromEuler up to equivalent angles: X comes from asin and so stays within 90 degrees of
// level. An input of (120, 0, 0) comes back as (60, 180, 180), which is the same rotation.
Vector3 Quaternion::ToEuler() const {
    Quaternion q = normalized();
    // Rotation matrix entries of R = Ry * Rx * Rz that the angles come from.
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    // Rounding can push the value slightly past 1, where asin would return NaN.
    const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) < 0.99999f) {
        ex = std::asin(sinX);
        // Both arguments carry the same factor cos(x), which cancels in the ratio. Near 90 degrees
        // it goes to 0 and the ratio means nothing, hence the other branch from about 0.26 degrees
        // off vertical.
        ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all on Y.
        ex = sinX > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        // With X at 90 only the difference of Y and Z can be recovered, and at -90 only their sum:
        // (90, 50, 20) comes back as (90, 30, 0).
        ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to divide by; identity keeps the result a valid unit rotation.
    if (n <= Mathf::Epsilon) return identity();
    return {x / n, y / n, z / n, w / n};
}

// Conjugate over squared length, so it also holds for quaternions that are not unit: (0, 0, 0, 2)
// gives (0, 0, 0, 0.5).
Quaternion Quaternion::Inverse() const {
    float n2 = x * x + y * y + z * z + w * w;
    if (n2 <= Mathf::Epsilon) return identity();
    return {-x / n2, -y / n2, -z / n2, w / n2};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. It is the cosine
    // of half the angle between them, which is why the result is doubled and lies in 0 to 180.
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    d = d > 1.0f ? 1.0f : d;
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

// t outside 0 to 1 continues along the same arc. RotateTowards and Slerp clamp t before they come
// here.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.normalized();
    b = b.normalized();
    float cosTheta = Dot(a, b);
    if (cosTheta < 0) {  // take the shorter arc
        // Negating all four parts leaves the rotation as it is but moves b to the near side of a.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa, wb;
    // theta is half the turn between a and b, so this branch takes rotations less than about 3.6
    // degrees apart. The linear mix falls slightly short of unit length, which the final normalize
    // restores.
    if (cosTheta > 0.9995f) {
        // Nearly parallel: linear interpolation is accurate and avoids dividing by ~0.
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(cosTheta);
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Turns the step into a fraction of the whole angle: 30 degrees allowed out of 90 gives t = 1/3. A
// step larger than the angle clamps to 1 and lands on `to`; a negative one clamps to 0 and does
// not turn.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below from dividing by zero.
    if (angle <= Mathf::Epsilon) return to;
    return SlerpUnclamped(from, to, Mathf::Clamp01(maxDegrees / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // `up` is parallel to forward: any right vector will do; pick one stable choice.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f).normalized();
    }
    // `up` is only a hint: forward is kept exactly, and the true up is rebuilt here perpendicular
    // to both f and r. The order of the cross products matters, as swapping one would mirror the
    // axes.
    Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes its root from a component that is not near zero, since s is four times
    // that component and divides the others. Facing (0, 0, -1) with up (0, 1, 0) gives diagonal
    // -1, 1, -1 and trace -1, so the m11 branch runs with s = 4 and yields (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
    float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // `from` lies along the X axis, so its cross product with right vanishes; up is then
        // certain to be perpendicular to it.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    // The cross product is the axis times sin(angle) and 1 + d is 1 + cos(angle); normalizing them
    // together gives the half-angle quaternion without trigonometry. Right to up gives (0, 0, 1,
    // 1), a quarter turn about Z. For opposite vectors all four would vanish, hence the case
    // above.
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

// ------------------------------------------------------------------- Matrix4

Matrix4 Matrix4::Translate(Vector3 t) {
    // Storage is by column: row r of column c is m[c * 4 + r], so the translation sits in 12 to
    // 14. The other cells rely on a default Matrix4 being the identity.
    Matrix4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::Scale(Vector3 s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4 Matrix4::Rotate(Quaternion q) {
    return TRS(Vector3::zero(), q, Vector3::one());
}

// Scales first, then rotates, then moves: each rotation column is multiplied by its own scale
// factor. With t = (5, 0, 0), 90 degrees about Y and scale 2, the point (1, 0, 0) becomes (2, 0,
// 0), then (0, 0, -2), then (5, 0, -2).
Matrix4 Matrix4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    // The matrix formulas below hold only for a unit quaternion.
    q = q.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    Matrix4 r;
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float range = zFar - zNear;
    // Clears the identity's diagonal too; a 1 left in the last cell would make w_clip z_view + 1.
    for (float& v : r.m) v = 0;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // Camera looks along +z: w_clip = z_view, depth near -> -1, far -> +1.
    r.At(2, 2) = (zFar + zNear) / range;
    // With near 1 and far 3 the two terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3
    // / 3 = 1. zNear must be above 0, or this term vanishes and every depth becomes the same.
    r.At(2, 3) = -2.0f * zFar * zNear / range;
    r.At(3, 2) = 1.0f;
    return r;
}

// Maps the box to -1 to 1 on each axis, so the two bounds of a pair must differ. With left 0 and
// right 720, x = 0 gives -1 and x = 720 gives 1. The bottom row stays that of the identity, so w
// remains 1.
Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4 r;
    r.At(0, 0) = 2.0f / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    r.At(2, 2) = 2.0f / (zFar - zNear);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4 Matrix4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // The camera's placement is TRS(eye, LookRotation(target - eye, up), 1);
    // the view matrix is its inverse.
    Quaternion q = Quaternion::LookRotation(target - eye, up);
    // The inverse of a rotation is its transpose, so the camera's axes go in as rows rather than
    // columns.
    Vector3 r = q * Vector3::right(), u = q * Vector3::up(), f = q * Vector3::forward();
    Matrix4 v;
    v.At(0, 0) = r.x;
    v.At(0, 1) = r.y;
    v.At(0, 2) = r.z;
    v.At(1, 0) = u.x;
    v.At(1, 1) = u.y;
    v.At(1, 2) = u.z;
    v.At(2, 0) = f.x;
    v.At(2, 1) = f.y;
    v.At(2, 2) = f.z;
    // The eye's position is expressed along each camera axis and negated, which puts the eye at
    // the origin. From (0, 0, -10) looking at the origin, the Z term is 10, so the origin lies 10
    // in front, on the +z side Perspective expects.
    v.At(0, 3) = -Vector3::Dot(r, eye);
    v.At(1, 3) = -Vector3::Dot(u, eye);
    v.At(2, 3) = -Vector3::Dot(f, eye);
    return v;
}

// In a * b, b acts on the vector first. The sum goes into a separate matrix, so either operand may
// also be the target of the assignment.
Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

Vector4 Matrix4::operator*(Vector4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // Needed after a projection, where w varies with depth. A w of 0 has no finite point, so x, y
    // and z are returned undivided.
    if (r.w != 0 && r.w != 1) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return r.xyz();
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is 0, 0, 0,
// 1, as TRS and LookAt make it.
Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the translation: for directions and offsets, which have no position.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.At(row, c) = At(c, row);
    return r;
}

// Cofactors of the 4x4 matrix, shared by Inverse and Determinant.
static void Cofactors(const float* m, float* inv) {
    // Fills the transposed cofactors, so that the matrix times inv is the determinant times the
    // identity. inv must not be the same array as m, because m is still read after the first
    // entries are written.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
}

float Matrix4::Determinant() const {
    float inv[16];
    Cofactors(m, inv);
    // Expands along the first column. For Scale(2, 3, 4), inv[0] is 3 * 4 = 12, the other three
    // terms are 0, and the result is 24.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

Matrix4 Matrix4::Inverse(bool* ok) const {
    float inv[16];
    Cofactors(m, inv);
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // The limit is absolute and the determinant grows with the cube of a uniform scale: 0.001
    // gives 1e-9 and is inverted, while 0.00001 gives 1e-15 and counts as singular. Only `ok`
    // tells that identity from a real inverse.
    if (std::fabs(det) < 1e-12f) {
        if (ok) *ok = false;
        return Identity();
    }
    Matrix4 r;
    const float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    if (ok) *ok = true;
    return r;
}

}  // namespace engine
