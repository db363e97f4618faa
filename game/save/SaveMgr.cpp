/*
 * Schedules the writing of the JSON records, either all at once or spread over frames. Each record
 * first goes into JsonDic; JsonDic::Save then hands the whole dictionary to the preference store,
 * and LocalSave::SaveAll flushes it. Update starts a spread-out pass by timer, and losing focus
 * forces a full save. Both ways first stop the pass under way, and they share m_pending and each
 * group's nextRecord, which remember what a stopped pass had left.
 */
#include "game/save/SaveMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Launch.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/save/JsonDic.h"
#include "game/save/LocalSave.h"

void SaveGameData::Save() const {
    for (const auto& record : saveDataList) record->Save(SaveIndex);
}

// A group of three records answers true three times and false on the fourth call, which writes
// nothing and rewinds for the next pass.
bool SaveGameData::SaveNext() {
    // Records added while the pass runs are picked up.
    if (nextRecord < saveDataList.size()) {
        saveDataList[nextRecord++]->Save(SaveIndex);
        return true;
    }
    nextRecord = 0;
    return false;
}

void SaveMgr::Awake() {
    // The dictionary has to be filled before a record calls Load, or that record would find no
    // text and start from its defaults.
    JsonDic::Load();
}

SaveGameData* SaveMgr::FindGroup(int index) {
    auto it = saveDataDic.find(index);
    return it == saveDataDic.end() ? nullptr : &it->second;
}

BaseSaveData* SaveMgr::FindData(int worldIndex, const std::string& saveKey) {
    SaveGameData* group = FindGroup(worldIndex);
    if (!group) return nullptr;
    for (const auto& record : group->saveDataList)
        if (record->saveKey == saveKey) return record.get();
    return nullptr;
}

void SaveMgr::ReportKindClash(int worldIndex, const std::string& saveKey) {
    engine::Log::Error("SaveMgr: " + saveKey + " in group " + std::to_string(worldIndex) +
                       " is registered for another kind of record");
}

int SaveMgr::CurrentFactory() {
    return FactoryMgr::Instance().CurFactoryID();
}

bool SaveMgr::Suppressed() const {
    return IsDeleteKey || (Launch::HasInstance() && Launch::Instance()->IsDeleteKey);
}

bool SaveMgr::IsSaving() const {
    return coSave && CoDelegator::IsRunning(coSave);
}

void SaveMgr::AddPending(int index) {
    // Each index is listed once, so a group cut short again and again is still written once per
    // pass.
    if (std::find(m_pending.begin(), m_pending.end(), index) == m_pending.end()) m_pending.push_back(index);
}

void SaveMgr::StopPass() {
    if (!coSave) return;
    // Neither nextRecord nor m_pending is touched here, which is what lets the next pass go on
    // from the same record.
    CoDelegator::StopCoroutineEx(coSave);
    coSave = {};
}

void SaveMgr::SaveData(bool isSaveAllWorld) {
    if (Suppressed()) return;
    StopPass();
    if (isSaveAllWorld) {
        for (auto& [index, group] : saveDataDic) group.Save();
    } else {
        if (SaveGameData* global = FindGroup(kGlobalGroup)) global->Save();
        for (int index : m_pending)
            if (SaveGameData* group = FindGroup(index)) group->Save();
        if (SaveGameData* current = FindGroup(CurrentFactory())) current->Save();
    }
    // The groups a stopped pass left are now written whole, so their half-way positions must not
    // make the next pass skip records.
    for (auto& [index, group] : saveDataDic) group.nextRecord = 0;
    m_pending.clear();
    JsonDic::Save();
}

void SaveMgr::CoSaveData() {
    if (Suppressed()) return;
    StopPass();
    if (SaveGameData* global = FindGroup(kGlobalGroup)) global->Save();
    // The pending groups go on where they stopped; the current factory starts over.
    const int current = CurrentFactory();
    if (SaveGameData* group = FindGroup(current)) {
        // Records already written in the stopped pass may have changed since, so the current
        // factory is written from its first record.
        group->nextRecord = 0;
        AddPending(current);
    }
    std::vector<int> groups;
    // The current factory is left out here and added last: with 1 and 2 pending and 1 current, the
    // order is 2, 1. Indices without a group are dropped.
    for (int index : m_pending)
        if (index != current && FindGroup(index)) groups.push_back(index);
    if (FindGroup(current)) groups.push_back(current);
    if (groups.empty()) {
        // Nothing spread out to do; the tutorial records still reach the store.
        m_pending.clear();
        JsonDic::Save();
        return;
    }
    // The list is stored before the pass starts, because the pass removes groups from it as they
    // are finished.
    m_pending = groups;
    coSave = CoDelegator::Coroutine(CoSavePass(std::move(groups)), "SaveGameData.CoSave");
}

engine::Routine SaveMgr::CoSavePass(std::vector<int> groups) {
    // One record per frame, group after group; a group leaves the pending list once written whole.
    for (int index : groups) {
        SaveGameData* group = FindGroup(index);
        while (group && group->SaveNext()) co_yield engine::WaitFrame{};
        // Reached only after the group's last record, so a pass stopped earlier leaves the index
        // pending.
        m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), index), m_pending.end());
    }
    JsonDic::Save();
    co_yield engine::WaitFrame{};
    // Frames have gone by since CoSaveData made this check, and saving may have been suppressed in
    // between.
    if (!Suppressed()) LocalSave::SaveAll();
    // Clearing the handle marks the pass as over, so a later StopPass has nothing to stop.
    coSave = {};
}

void SaveMgr::OnApplicationFocus(bool focus) {
    if (focus) {
        isQuit = false;
        return;
    }
    // Set even when saving is suppressed; Update does nothing until focus comes back, so the timer
    // stands still meanwhile.
    isQuit = true;
    if (Suppressed()) return;
    // Every group: records of a factory left moments ago are written too.
    SaveData(true);
    LocalSave::SaveAll();
}

void SaveMgr::ReportStoreProblem() {
    const engine::StoreProblem problem = engine::Prefs::Get().Problem();
    if (problem == engine::StoreProblem::None) return;
    // Each problem kind has its own bit: value 2 gives mask 4, so announcing one kind does not
    // silence another.
    const unsigned bit = 1u << static_cast<unsigned>(problem);
    if (m_reported & bit) return;
    // The player is told on the main screen, not under the loading screen.
    if (GameStateMgr::Instance().curState != GameState::Main) return;
    // Marked only once the main screen is showing; a problem met earlier is looked at again on the
    // next Update.
    m_reported |= bit;
    engine::Log::Warning("SaveMgr: progress is not being saved (store problem " +
                         std::to_string(static_cast<int>(problem)) + "); telling the player");
    Send::SendMsg<SendType::SaveProblem>(static_cast<int>(problem));
}

void SaveMgr::Update() {
    if (isQuit) return;
    ReportStoreProblem();
    saveTimer += engine::Time::deltaTime();
    if (saveTimer >= saveInterval) {
        // The timer restarts from zero rather than keeping the excess, so one long frame cannot
        // start several passes in a row.
        saveTimer = 0;
        CoSaveData();
    }
}
