/*
 * Turns points authored in local space into a world-space curve on demand, and reads both motion
 * components from templates. The built curve is cached together with the matrix it was built from:
 * new points drop it, and a changed matrix makes the next request build another. A rebuild makes a
 * new object instead of editing the old one, so whoever holds an earlier curve keeps it unchanged.
 */
#include "engine/motion/SplinePath.h"

#include "engine/motion/SplineFollower.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void SplinePath::SetPoints(std::vector<Vector3> localPoints, bool closed, int samplesPerSegment) {
    m_points = std::move(localPoints);
    m_closed = closed;
    m_samples = samplesPerSegment;
    m_world.reset();
}

std::shared_ptr<const Spline> SplinePath::spline() const {
    const Matrix4& toWorld = transform().localToWorldMatrix();
    // m_world is tested first: until a curve has been built, m_builtWith describes nothing.
    if (m_world && toWorld == m_builtWith) return m_world;
    std::vector<Vector3> world;
    world.reserve(m_points.size());
    for (const Vector3& p : m_points) world.push_back(toWorld.MultiplyPoint3x4(p));
    m_world = std::make_shared<const Spline>(std::move(world), m_closed, m_samples);
    m_builtWith = toWorld;
    return m_world;
}

void RegisterMotionComponents() {
    ComponentRegistry::Register<SplinePath>("SplinePath", [](SplinePath& path, FieldReader& f) {
        std::vector<Vector3> points;
        if (const nlohmann::json* raw = f.Raw("points")) {
            bool ok = raw->is_array();
            for (size_t i = 0; ok && i < raw->size(); ++i) {
                const nlohmann::json& p = (*raw)[i];
                // The types are checked before get, which throws on a mismatch. One bad entry ends
                // the loop, and the points read before it are dropped too, so a partial curve is
                // never set.
                ok =
                    p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number();
                if (ok) points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
            }
            if (!ok) {
                f.Problem("points", "expected an array of [x, y, z]");
                points.clear();
            }
        }
        bool closed = false;
        int samples = 16;
        f.Read("closed", closed);
        f.Read("samplesPerSegment", samples);
        if (samples < 1) {
            f.Problem("samplesPerSegment", "must be at least 1");
            samples = 16;
        }
        path.SetPoints(std::move(points), closed, samples);
    });
    // The curve itself is not read here: Update does nothing until code calls SetSpline.
    ComponentRegistry::Register<SplineFollower>("SplineFollower", [](SplineFollower& s, FieldReader& f) {
        f.Read("speed", s.speed);
        f.Read("faceTravel", s.faceTravel);
        f.ReadEnum("endMode", s.endMode,
                   {{"Clamp", SplineFollower::EndMode::Clamp}, {"Loop", SplineFollower::EndMode::Loop}});
    });
}

}  // namespace engine
