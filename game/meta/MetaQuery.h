#pragma once
// What the bottom bar's badges ask of missions and achievements. MissionMgr
// and AchievementMgr plug in here: until they exist nothing is ready to be
// claimed, so both badges stay hidden.
struct MetaQuery {
    // MissionMgr.CompleteCount: missions done and not yet claimed.
    static int MissionCompleteCount() { return 0; }
    // AchievementMgr.GetCanCompleteCount(): achievements reached and not yet claimed.
    static int AchievementCanCompleteCount() { return 0; }
};
