#pragma once
// The named paths of one factory map: the children of its "Path" object. A
// child carrying a SplinePath is a path (its curve in world space), any other
// child a point. Names are fixed content; an unknown one is a content error.
#include <map>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Spline;
class Transform;
}  // namespace engine

class PathCtrl {
public:
    static constexpr const char* TRUCK_LINE = "TruckLine";
    static constexpr const char* OUT_WAREHOUSE = "OutWarehouse";
    static constexpr const char* IN_WAREHOUSE = "InWarehouse";
    static constexpr const char* HELICOPTER_LINE = "HelicopterLine";
    static constexpr const char* TO_LEFT_BRIGE = "ToLeftBrige";
    static constexpr const char* TO_RIGHT_BRIGE = "ToRightBrige";
    static constexpr const char* WAREHOUSE = "Warehouse";

    explicit PathCtrl(engine::GameObject* pathGO);

    // The curve in world space, read when asked (the factory may have moved);
    // null, logged, for an unknown name.
    std::shared_ptr<const engine::Spline> GetPath(const std::string& name) const;
    // Null, logged, for an unknown name.
    engine::Transform* GetPoint(const std::string& name) const;
    bool HasPath(const std::string& name) const { return pathDic.count(name) != 0; }

private:
    std::map<std::string, engine::GameObject*> pathDic;
    std::map<std::string, engine::Transform*> pointDic;
};
