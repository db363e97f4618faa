/*
 * Gathers a snapshot of the running game into one JSON object by asking the managers for their
 * current values. Live state comes first, then the raw preference entries under "store", and last
 * the JsonDic entries under "records". The preference key that JsonDic names as its save key is
 * left out of "store". The function returns the finished object and leaves writing it to the
 * caller.
 */
#include "game/core/SimDump.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameStateMgr.h"
#include "game/core/TimeMgr.h"
#include "game/data/SettingsMgr.h"
#include "game/economy/EconomyActions.h"
#include "game/save/JsonDic.h"
#include "game/ui/WindowMgr.h"
#include "game/view/CameraViewMgr.h"

nlohmann::json SimDump() {
    nlohmann::json dump;
    dump["gameState"] = GameStateName(GameStateMgr::Instance().curState);
    dump["battleState"] = static_cast<int>(BattleMgr::Instance().state);
    dump["openWindows"] = WindowMgr::Instance().OpenWindows();
    // Where the player looks: the point the camera glides to, where it is, and the zoom.
    if (const CameraViewMgr* camera = CameraViewMgr::TryInstance()) {
        auto vec = [](engine::Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); };
        dump["camera"] = {
            {"target", vec(camera->targetPos)},        {"position", vec(camera->CameraPosition())},
            {"fieldOfView", camera->FieldOfView()},    {"moveSpeed", camera->moveSpeed},
            {"lockPanelOutOfView", camera->IsClosest}, {"hasCamera", camera->m_camera != nullptr}};
    }

    auto& time = TimeMgr::Instance();
    dump["time"] = {{"countMinute", time.CountMinute()},
                    {"lastDateTime", TimeMgr::FormatDate(time.LastDateTime())},
                    {"dayInterval", time.DayInterval},
                    {"timeStamp", TimeMgr::GetTimeStamp()}};
    dump["settings"] = {{"curLang", SettingsMgr::Instance().CurLang()},
                        {"openMusic", SettingsMgr::Instance().OpenMusic()},
                        {"openVirate", SettingsMgr::Instance().OpenVirate()}};
    dump["economy"] = DumpEconomy();
    dump["vehicles"] = DumpVehicles();

    // Everything the preference store holds, so a second run can be compared key by key.
    nlohmann::json store = nlohmann::json::object();
    auto& prefs = engine::Prefs::Get();
    for (const auto& key : prefs.Keys()) {
        if (key == JsonDic::SAVE_KEY) continue;
        // Reading each value by its stored type keeps numbers as JSON numbers; whatever is neither
        // int nor float is read as a string.
        switch (prefs.TypeOf(key)) {
            case engine::PrefType::Int:
                store[key] = prefs.GetInt(key, 0);
                break;
            case engine::PrefType::Float:
                store[key] = prefs.GetFloat(key, 0);
                break;
            default:
                store[key] = prefs.GetString(key, "");
                break;
        }
    }
    dump["store"] = store;
    // Starting from an explicit object makes an empty dictionary come out as {} instead of null.
    nlohmann::json records = nlohmann::json::object();
    const auto& dic = JsonDic::Dic();
    for (size_t i = 0; i < dic.Count(); ++i) {
        // With exceptions turned off, malformed text yields a discarded value instead of a throw,
        // and the raw text is then kept as a JSON string. So {"a":1} becomes an object, while abc
        // stays the string "abc".
        auto parsed = nlohmann::json::parse(dic.Values()[i], nullptr, false);
        records[dic.Keys()[i]] = parsed.is_discarded() ? nlohmann::json(dic.Values()[i]) : parsed;
    }
    dump["records"] = records;
    return dump;
}
