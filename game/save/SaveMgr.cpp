#include "game/save/SaveMgr.h"

#include "engine/core/Time.h"
#include "game/core/CoDelegator.h"
#include "game/economy/FactoryMgr.h"
#include "game/save/JsonDic.h"
#include "game/save/LocalSave.h"

void SaveGameData::Save() const {
    for (const auto& record : saveDataList) record->Save(SaveIndex);
}

engine::Routine SaveGameData::CoSave() {
    // One record per frame; records added while the pass runs are picked up.
    for (size_t i = 0; i < saveDataList.size(); ++i) {
        saveDataList[i]->Save(SaveIndex);
        co_yield engine::WaitFrame{};
    }
    JsonDic::Save();
    co_yield engine::WaitFrame{};
    LocalSave::SaveAll();
}

void SaveMgr::Awake() {
    JsonDic::Load();
}

SaveGameData* SaveMgr::FindGroup(int index) {
    auto it = saveDataDic.find(index);
    return it == saveDataDic.end() ? nullptr : &it->second;
}

int SaveMgr::CurrentFactory() {
    return FactoryMgr::Instance().CurFactoryID();
}

bool SaveMgr::IsSaving() const {
    return coSave && CoDelegator::IsRunning(coSave);
}

void SaveMgr::SaveData(bool isSaveAllWorld) {
    if (IsDeleteKey) return;
    if (coSave) {
        CoDelegator::StopCoroutineEx(coSave);
        coSave = {};
    }
    if (isSaveAllWorld) {
        for (auto& [index, group] : saveDataDic) group.Save();
        JsonDic::Save();
        return;
    }
    if (SaveGameData* global = FindGroup(kGlobalGroup)) global->Save();
    if (SaveGameData* current = FindGroup(CurrentFactory())) current->Save();
    JsonDic::Save();
}

void SaveMgr::CoSaveData() {
    if (IsDeleteKey) return;
    if (coSave) {
        CoDelegator::StopCoroutineEx(coSave);
        coSave = {};
    }
    if (SaveGameData* global = FindGroup(kGlobalGroup)) global->Save();
    if (SaveGameData* current = FindGroup(CurrentFactory())) {
        coSave = CoDelegator::Coroutine(current->CoSave(), "SaveGameData.CoSave");
    } else {
        // Nothing spread out to do; the tutorial records still reach the store.
        JsonDic::Save();
    }
}

void SaveMgr::OnApplicationFocus(bool focus) {
    if (focus) {
        isQuit = false;
        return;
    }
    isQuit = true;
    SaveData(false);
    LocalSave::SaveAll();
}

void SaveMgr::Update() {
    if (isQuit) return;
    saveTimer += engine::Time::deltaTime();
    if (saveTimer >= saveInterval) {
        saveTimer = 0;
        CoSaveData();
    }
}
