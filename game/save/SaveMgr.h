#pragma once
// Owns the JSON save records, grouped by factory (-1 for the tutorial), and
// writes them: one record per frame every 60 seconds and on a factory switch,
// every group at once when focus is lost.
//
// A spread-out pass that a new save request cuts short is not lost: the
// groups it had not finished stay pending, and the next pass (or any save
// at once) writes them before the current factory's. So switching factory
// and losing focus a few frames later still writes the factory left.
//
// SaveMgr also tells the player, once per kind, when the preference store
// cannot keep progress (SendType::SaveProblem with the engine::StoreProblem).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/SingletonMonoBehavior.h"
#include "game/save/BaseSaveData.h"

class SaveGameData {
public:
    int SaveIndex = 0;
    std::vector<std::unique_ptr<BaseSaveData>> saveDataList;
    // Records before this one have been written by the spread-out pass under way.
    size_t nextRecord = 0;

    void Save() const;
    // The spread-out pass: writes the next record and answers true; false
    // (and back to the first record) once every record is written.
    bool SaveNext();
};

class SaveMgr : public SingletonMonoBehavior<SaveMgr> {
public:
    static const char* TypeName() { return "SaveMgr"; }

    static constexpr int kGlobalGroup = -1;

    // A fresh record in group `worldIndex`, registered under `saveKey`. The
    // caller then restores it with Load(0). The record lives as long as SaveMgr.
    template <class T>
    T* AddData(int worldIndex, const std::string& saveKey) {
        auto record = std::make_unique<T>();
        record->saveKey = saveKey;
        T* raw = record.get();
        Group(worldIndex).saveDataList.push_back(std::move(record));
        return raw;
    }

    // The record of group `worldIndex` registered under `saveKey`: registered
    // and restored from the store (Load(0)) the first time it is asked for,
    // the same live record every later time. A model that binds to its record
    // again (a vehicle shown again in a factory it served before) keeps
    // writing that one record: the group does not grow with visits, and the
    // values a pass writes are the live ones, not a stale copy's.
    template <class T>
    T* BindData(int worldIndex, const std::string& saveKey) {
        if (BaseSaveData* found = FindData(worldIndex, saveKey)) {
            if (T* live = dynamic_cast<T*>(found)) return live;
            ReportKindClash(worldIndex, saveKey);
        }
        T* record = AddData<T>(worldIndex, saveKey);
        record->Load(0);
        return record;
    }
    // The first record of group `worldIndex` registered under `saveKey`, or null.
    BaseSaveData* FindData(int worldIndex, const std::string& saveKey);

    // At once: every group (isSaveAllWorld), or the tutorial, the groups a cut
    // short pass left and the current factory; then the dictionary.
    void SaveData(bool isSaveAllWorld);
    // The tutorial at once, then a spread-out pass over the pending groups and
    // the current factory, ending with the dictionary and a flush.
    void CoSaveData();
    // The application gained (true) or lost (false) focus. Losing it writes
    // every group and flushes.
    void OnApplicationFocus(bool focus);

    void Awake() override;
    void Update() override;

    // Suppresses all saving (set on the scene object, or through the start-up
    // object's flag after the debug tools wiped the store).
    bool IsDeleteKey = false;
    bool isQuit = false;
    float saveTimer = 0;
    float saveInterval = 60;

    bool IsSaving() const;
    const std::map<int, SaveGameData>& Groups() const { return saveDataDic; }
    // Groups a pass was cut short in, not yet fully written since.
    const std::vector<int>& PendingGroups() const { return m_pending; }

private:
    SaveGameData& Group(int index) { return saveDataDic[index]; }
    SaveGameData* FindGroup(int index);
    // A key registered for another kind of record: logged, and a second record is made.
    static void ReportKindClash(int worldIndex, const std::string& saveKey);
    static int CurrentFactory();
    // IsDeleteKey here or on the start-up object.
    bool Suppressed() const;
    // Stops the running pass; what it had not written stays pending.
    void StopPass();
    void AddPending(int index);
    engine::Routine CoSavePass(std::vector<int> groups);
    // Once the main screen is up: announces a store problem not announced before.
    void ReportStoreProblem();

    std::map<int, SaveGameData> saveDataDic;
    engine::RoutineHandle coSave;
    std::vector<int> m_pending;
    // Bit per engine::StoreProblem already announced.
    unsigned m_reported = 0;
};
