#pragma once
// Owns the JSON save records, grouped by factory (-1 for the tutorial), and
// writes them: one record per frame every 60 seconds and on a factory switch,
// everything at once when focus is lost.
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

    void Save() const;
    engine::Routine CoSave();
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

    void SaveData(bool isSaveAllWorld);
    void CoSaveData();
    // The application gained (true) or lost (false) focus.
    void OnApplicationFocus(bool focus);

    void Awake() override;
    void Update() override;

    bool IsDeleteKey = false;
    bool isQuit = false;
    float saveTimer = 0;
    float saveInterval = 60;

    bool IsSaving() const;
    const std::map<int, SaveGameData>& Groups() const { return saveDataDic; }

private:
    SaveGameData& Group(int index) { return saveDataDic[index]; }
    SaveGameData* FindGroup(int index);
    static int CurrentFactory();

    std::map<int, SaveGameData> saveDataDic;
    engine::RoutineHandle coSave;
};
