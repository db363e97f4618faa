// The scripted player of quayside-sim and its state dump.
//
//   parsing ........... words and numbers of one action
//   answers ........... the driver's own refusals and the model's results
//   floor actions ..... unlock, upgrade, prestige, earn
//   vehicle actions ... unlock forklift|truck, upgrade forklift|truck
//   factory actions ... collect, switch
//   spending .......... research, hire, ceo-upgrade, boost
//   rewards ........... reward ..., offline ...
//   DumpEconomy ....... the JSON state
//   DumpVehicles ...... the fleet of the shown factory
#include "game/economy/EconomyActions.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/scene/Transform.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/data/RefBoost.h"
#include "game/data/RefCEO.h"
#include "game/data/RefFloor.h"
#include "game/data/RefUpgrade.h"
#include "game/data/RefWorld.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/GradeMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/logistics/CarInfo.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/CarView.h"
#include "game/save/LocalSave.h"

namespace {

// ---------------------------------------------------------------- parsing

std::vector<std::string> Words(const std::string& text) {
    // Runs of blanks produce no empty words, so an action of blanks alone gives an empty list,
    // which ApplyEconomyAction must catch before it reads the first word.
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ToInt(const std::string& text, int& value) {
    int64_t parsed = 0;
    // The text is parsed in 64 bits and range-checked before the cast, so 3000000000 is refused
    // instead of wrapping. On failure value is left as it was.
    if (!LocalSave::TryParseLong(text, parsed) || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

// The driver's own refusal: words it cannot read. No reason key; the message says why.
ActionResult Usage(std::string& message, std::string text) {
    message = std::move(text);
    // Setting the message and returning the refusal in one call lets a handler leave with a single
    // return statement.
    return ActionResult::Refuse({});
}

// The model's answer: a refusal shows its reason key, an accepted action `text`.
ActionResult Answer(const ActionResult& result, std::string& message, std::string text) {
    // The text is built by the caller before this runs, even when a refusal then discards it.
    // Handlers therefore store the result first and build the text in a later statement, so that
    // levels and counts in it are those after the action.
    message = result.IsRefused() ? result.reasonKey : std::move(text);
    return result;
}

std::string Amount(double value) {
    return LocalSave::FormatWhole(value);
}

// The floor with global id `floorID`, or null.
FloorInfo* FindFloor(int floorID) {
    // The table row tells which factory holds the floor, so only that factory is searched. An
    // unknown id, a factory that is not there and a floor the factory lacks all end as null.
    const RefFloor* row = RefFloor::cacheMap.Find(floorID);
    if (!row) return nullptr;
    FactoryInfo* factory = FactoryMgr::Instance().FindFactory(row->Factory);
    return factory ? factory->GetFloorInfoFromID(floorID) : nullptr;
}

// A floor the player can reach: it exists and belongs to the shown factory.
FloorInfo* ShownFloor(const std::string& word, std::string& message) {
    // Each null return has already set the message, so callers answer with a bare Refuse({}) and
    // must not overwrite it. The floor is looked up before the factory test, so an unknown id and
    // a floor elsewhere get different messages.
    int id = 0;
    if (!ToInt(word, id)) {
        message = "FLOOR must be a floor id: " + word;
        return nullptr;
    }
    FloorInfo* floor = FindFloor(id);
    if (!floor) {
        message = "No floor " + word;
        return nullptr;
    }
    if (!floor->GetFactoryInfo()->IsCurrntChooseFactory()) {
        message = "Floor " + word + " is not in the current factory";
        return nullptr;
    }
    return floor;
}

// ---------------------------------------------------------------- vehicle actions

// "forklift" or "truck".
bool ToCarType(const std::string& word, CarType& type) {
    // On false, type is left unset; callers declare it without a value and may read it only when
    // this returned true.
    if (word == "forklift")
        type = CarType::Forklift;
    else if (word == "truck")
        type = CarType::Truck;
    else
        return false;
    return true;
}

// The fleet answers for the factory it serves: the current one, or none is shown.
bool FleetShown(std::string& message) {
    // Vehicle actions go through CarMgr, which works on the factory it was given. Comparing that
    // with the current factory keeps an action from changing the vehicles of another one.
    FactoryInfo* shown = CarMgr::Instance().GetFactoryInfo();
    if (shown && shown == FactoryMgr::Instance().GetCurrentFactory()) return true;
    message = "No vehicles are shown";
    return false;
}

std::string KindWord(CarType type) {
    // The lower-case word that ToCarType accepts, used in messages; the dump writes the
    // capitalised CarTypeName instead.
    return type == CarType::Forklift ? "forklift" : "truck";
}

ActionResult UnlockCar(CarType type, std::string& message) {
    if (!FleetShown(message)) return ActionResult::Refuse({});
    auto& cars = CarMgr::Instance();
    // Stored first, so the count in the message already includes the vehicle just unlocked.
    const ActionResult result = cars.Unlock(type);
    return Answer(result, message,
                  KindWord(type) + "s " + std::to_string(cars.GetUnlockCount(type)) + " of " +
                      std::to_string(CarMgr::GetCarMaxCount(type)));
}

ActionResult UpgradeCar(CarType type, int times, std::string& message) {
    if (!FleetShown(message)) return ActionResult::Refuse({});
    auto& cars = CarMgr::Instance();
    int done = 0;
    double paid = 0;
    ActionResult last;
    // Levels are bought one at a time because the price can differ at each level. The loop ends at
    // the first refusal, which stays in last for the message. The caller has made sure times is at
    // least 1, so last holds a real answer afterwards.
    for (; done < times; ++done) {
        last = cars.Upgrade(type);
        if (!last) break;
        paid += last.cost;
    }
    // Only a run that bought nothing counts as a refusal. If 3 of 5 levels are bought for 10, 12
    // and 15, the action is accepted with a cost of 37 and the message adds "3 of 5" with the
    // reason it stopped.
    if (done == 0) return Answer(last, message, {});
    message = KindWord(type) + " level " + std::to_string(cars.GetFirstCar(type)->Level());
    if (done < times)
        message += " (" + std::to_string(done) + " of " + std::to_string(times) + ": " + last.reasonKey + ")";
    return ActionResult::Done(paid);
}

// ---------------------------------------------------------------- floor actions

ActionResult Unlock(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2) return Usage(message, "usage: unlock FLOOR|forklift|truck");
    // Vehicle words are tried first; anything else falls through and is read as a floor id.
    if (CarType type; ToCarType(w[1], type)) return UnlockCar(type, message);
    FloorInfo* floor = ShownFloor(w[1], message);
    if (!floor) return ActionResult::Refuse({});
    const ActionResult result = floor->TryUnlock(false, false);
    // Starting a countdown is accepted but leaves the floor not yet unlocked, so it needs its own
    // text. The cast drops any fraction of a minute.
    if (result.outcome == ActionOutcome::CountdownStarted)
        return Answer(
            result, message,
            "countdown started: " + std::to_string(static_cast<int>(floor->TotalUnlockTime)) + " min");
    return Answer(result, message, "unlocked floor " + w[1]);
}

ActionResult Upgrade(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2 && w.size() != 3) return Usage(message, "usage: upgrade FLOOR|forklift|truck [N]");
    int times = 1;
    // ToInt must run before the comparison, since it fills times; without a third word times stays
    // 1.
    if (w.size() == 3 && (!ToInt(w[2], times) || times < 1))
        return Usage(message, "N must be a positive number");
    if (CarType type; ToCarType(w[1], type)) return UpgradeCar(type, times, message);
    FloorInfo* floor = ShownFloor(w[1], message);
    if (!floor) return ActionResult::Refuse({});
    // Same scheme as UpgradeCar: levels already paid for are kept when a later one is refused, and
    // the result carries the sum of their prices.
    int done = 0;
    double paid = 0;
    ActionResult last;
    for (; done < times; ++done) {
        last = floor->TryUpgrade();
        if (!last) break;
        paid += last.cost;
    }
    if (done == 0) return Answer(last, message, {});
    message = "level " + std::to_string(floor->Level());
    if (done < times)
        message += " (" + std::to_string(done) + " of " + std::to_string(times) + ": " + last.reasonKey + ")";
    return ActionResult::Done(paid);
}

ActionResult Prestige(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2) return Usage(message, "usage: prestige FLOOR");
    FloorInfo* floor = ShownFloor(w[1], message);
    if (!floor) return ActionResult::Refuse({});
    // The stage in the message is read after this call, so it is the new one on success; on a
    // refusal the text is dropped.
    const ActionResult result = floor->PrestigeUpgrade();
    return Answer(result, message, "stage " + std::to_string(floor->PrestigeLv()));
}

// Containers landed by a crane: the simulation's doing, not a player action.
ActionResult Earn(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2 && w.size() != 3) return Usage(message, "usage: earn N [FLOOR]");
    int count = 0;
    // The upper bound keeps the loop below finite in practice, since it makes one call per
    // container. A count of 0 is accepted and just reports the pile.
    if (!ToInt(w[1], count) || count < 0 || count > MAX_EARN_CONTAINERS)
        return Usage(message,
                     "N must be a number of containers from 0 to " + std::to_string(MAX_EARN_CONTAINERS));
    FloorInfo* floor = nullptr;
    if (w.size() == 3) {
        floor = ShownFloor(w[2], message);
        if (!floor) return ActionResult::Refuse({});
    } else if (FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory()) {
        // Without a FLOOR word the current factory picks the floor. If there is no current
        // factory, floor stays null and the next test answers for both cases.
        floor = factory->GetLastFloor(true);
    }
    if (!floor || floor->State != FloorState::Unlock) return Usage(message, "Floor locked");
    // Calling AddCoin once per container sends each one through the floor's own crediting, instead
    // of working out a total here that would have to copy its rules.
    for (int i = 0; i < count; ++i) floor->AddCoin();
    message = "pile " + Amount(floor->GetFactoryInfo()->Coin());
    return ActionResult::Done();
}

// ---------------------------------------------------------------- factory actions

ActionResult Collect(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 1) return Usage(message, "usage: collect");
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    if (!factory) return Usage(message, "No current factory");
    // Read before collecting, because the call below and the message text are arguments of one
    // call and C++ does not fix which is evaluated first.
    const double pile = factory->Coin();
    return Answer(factory->CollectCoin(), message, "collected " + Amount(pile));
}

ActionResult Switch(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2) return Usage(message, "usage: switch next|prev|FACTORY");
    auto& factories = FactoryMgr::Instance();
    if (w[1] == "next" || w[1] == "prev") {
        // The flag is true for next and false for prev. The id in the message is read after the
        // step.
        const ActionResult result = factories.TrySwitchFactory(w[1] == "next");
        return Answer(result, message, "factory " + std::to_string(factories.CurFactoryID()));
    }
    int target = 0;
    if (!ToInt(w[1], target)) return Usage(message, "FACTORY must be next, prev or a factory id");
    // Checked before the first step, so an unknown id does not move the player through factories
    // on the way to a target that is not there.
    if (!factories.FindFactory(target)) return Usage(message, "No factory " + w[1]);
    // One arrow tap at a time, as the player walks there.
    const int start = factories.CurFactoryID();
    // The direction is worked out again at each step from the current id: from 3 to 5 it steps
    // next twice. If the target is already current, the loop does not run and the action succeeds.
    while (factories.CurFactoryID() != target) {
        const ActionResult step = factories.TrySwitchFactory(target > factories.CurFactoryID());
        if (!step) {
            const int reached = factories.CurFactoryID();
            // Called only to put the reason into message; the return value is not needed. Steps
            // already made are not undone: going from 1 to 4 and refused at 2, the text becomes
            // "stopped at factory 2: " and the reason.
            Answer(step, message, {});
            if (reached != start) message = "stopped at factory " + std::to_string(reached) + ": " + message;
            return step;
        }
    }
    message = "factory " + std::to_string(target);
    return ActionResult::Done();
}

// ---------------------------------------------------------------- spending

ActionResult Research(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2) return Usage(message, "usage: research INDEX");
    int index = 0;
    if (!ToInt(w[1], index)) return Usage(message, "INDEX must be a research row");
    // Research is held as copies per factory, so the row number alone is not enough and the
    // current factory's id goes with it.
    UpgradeInfo* info = UpgradeMgr::Instance().Find(index, FactoryMgr::Instance().CurFactoryID());
    if (!info) return Usage(message, "No research " + w[1] + " in this factory");
    const ActionResult result = info->Upgrade(false);
    return Answer(result, message, "research " + w[1] + " level " + std::to_string(info->Lv()));
}

ActionResult Hire(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 1) return Usage(message, "usage: hire");
    const HireResult result = CEOMgr::Instance().RandomHire(false);
    // hired is null after a refusal, and the text is built before Answer looks at the result, so
    // the pointer must be tested here. Only the ActionResult part is returned; the pointer to the
    // CEO stays behind.
    return Answer(result, message,
                  result.hired ? "hired CEO " + std::to_string(result.hired->GetRefCEO().Index) : "");
}

ActionResult CeoUpgrade(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2) return Usage(message, "usage: ceo-upgrade INDEX");
    int index = 0;
    if (!ToInt(w[1], index)) return Usage(message, "INDEX must be a CEO row");
    CEOInfo* info = CEOMgr::Instance().GetInfo(index);
    if (!info) return Usage(message, "No CEO " + w[1]);
    // Passing false makes this the paid upgrade, which refuses a CEO who is still at level 0; such
    // a CEO is reached through the hire action.
    const ActionResult result = info->Upgrade(false);
    return Answer(result, message, "CEO " + w[1] + " level " + std::to_string(info->Lv()));
}

ActionResult Boost(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2) return Usage(message, "usage: boost INDEX");
    int index = 0;
    if (!ToInt(w[1], index)) return Usage(message, "INDEX must be a boost row");
    BoostInfo* info = BoostMgr::Instance().GetInfo(index);
    if (!info) return Usage(message, "No boost " + w[1]);
    const ActionResult result = info->Use(1);
    // Shows the total over all running boosts, not the one just used: with x2 and x5 running
    // together the total is 7.
    return Answer(result, message, "boost x" + LocalSave::FormatDouble(BoostMgr::Instance().GetTotalMul()));
}

// ---------------------------------------------------------------- rewards

ActionResult Reward(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2) return Usage(message, "usage: reward speed|autocollect|adforklift|adtruck");
    // The flying reward window sends these after its rewarded video; the
    // timed rewards are never refused (a running one starts again).
    if (w[1] == "speed")
        Send::SendMsg<SendType::OpenBoost>();
    else if (w[1] == "autocollect")
        Send::SendMsg<SendType::OpenAutoCollect>();
    else if (w[1] == "adforklift")
        Send::SendMsg<SendType::OpenADForklift>();
    else if (w[1] == "adtruck")
        Send::SendMsg<SendType::OpenADTruck>();
    else
        return Usage(message, "No reward " + w[1]);
    // Sending a message gives no answer back, so reaching this line counts as success; an unknown
    // word has already returned above.
    message = "started " + w[1];
    return ActionResult::Done();
}

ActionResult Offline(const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2) return Usage(message, "usage: offline once|video|diamond");
    OfflineOffer& offer = OfflineMgr::Instance().Offer();
    // Copied before collecting, so the message does not depend on what collecting does to the
    // offer. collectedMul is read afterwards, when the chosen way has been applied: a reward of
    // 500 with a multiplier of 2 reads as 1000.
    const double reward = offer.reward;
    ActionResult result;
    if (w[1] == "once")
        result = offer.CollectOnce();
    else if (w[1] == "video")
        result = offer.CollectVideo();
    else if (w[1] == "diamond")
        result = offer.CollectDiamond();
    else
        return Usage(message, "usage: offline once|video|diamond");
    return Answer(result, message, "collected " + Amount(reward * offer.collectedMul));
}

// ---------------------------------------------------------------- dump helpers

nlohmann::json DumpFloor(const FloorInfo& floor) {
    // Amounts go out as plain numbers rather than through Amount, so a reader of the dump gets
    // fractions that the action messages round away.
    return {{"floorId", floor.FloorID()},
            {"number", floor.GetFloorID()},
            {"state", FloorStateName(floor.State)},
            {"level", floor.Level()},
            {"prestige", floor.PrestigeLv()},
            {"gain", floor.gain},
            {"cycleTime", floor.productTime},
            {"incomePerSecond", floor.GetPerSecondIncome()},
            {"unlockCost", floor.GetUnlockCost()},
            {"upgradeCost", floor.GetUpgradeCost()},
            {"unlockMinutes", floor.TotalUnlockTime},
            {"unlockTime", floor.UnlockTime()},
            {"countdownProgress", floor.GetUnlockTimeProgress()},
            {"containers", floor.ContainerCount()}};
}

}  // namespace

ActionResult ApplyEconomyAction(const std::string& action, std::string& message) {
    // Cleared first, so text from an earlier action cannot remain when the caller reuses the
    // string.
    message.clear();
    const std::vector<std::string> w = Words(action);
    if (w.empty()) return Usage(message, "empty action");
    // A reference into w, valid because w is const and lives until the return. Handlers receive
    // the verb too, so a size of 2 in their checks means one argument.
    const std::string& verb = w[0];
    if (verb == "unlock") return Unlock(w, message);
    if (verb == "upgrade") return Upgrade(w, message);
    if (verb == "prestige") return Prestige(w, message);
    if (verb == "earn") return Earn(w, message);
    if (verb == "collect") return Collect(w, message);
    if (verb == "switch") return Switch(w, message);
    if (verb == "research") return Research(w, message);
    if (verb == "hire") return Hire(w, message);
    if (verb == "ceo-upgrade") return CeoUpgrade(w, message);
    if (verb == "boost") return Boost(w, message);
    if (verb == "reward") return Reward(w, message);
    if (verb == "offline") return Offline(w, message);
    return Usage(message, "unknown action: " + verb);
}

nlohmann::json DumpEconomy() {
    nlohmann::json dump;
    auto& currency = CurrencyMgr::Instance();
    dump["balances"] = {{"gold", currency.Gold()}, {"diamond", currency.Diamond()}};

    auto& factories = FactoryMgr::Instance();
    const RefWorld* world = factories.GetRefWorld();
    // Without a world row the start and end are written as JSON null. Both arms of each choice are
    // wrapped in json so that they have one type.
    dump["world"] = {{"current", factories.CurWorldID()},
                     {"startFactory", world ? nlohmann::json(world->StartFactory) : nlohmann::json()},
                     {"endFactory", world ? nlohmann::json(world->EndFactory) : nlohmann::json()},
                     {"showNextWorld", factories.ShowNextWorld()},
                     {"resetCount", ResetWorldMgr::Instance().ResetWorldLevel()},
                     {"resetPending", ResetWorldMgr::Instance().IsReset}};
    dump["currentFactory"] = factories.CurFactoryID();
    dump["incomePerSecond"] = factories.FactorysPerSecondIncome();
    dump["grade"] = GradeMgr::Instance().CurGrade();

    nlohmann::json list = nlohmann::json::array();
    // Covers the whole factory list, unlike the floor actions, which reach only the current
    // factory.
    for (const auto& factory : factories.FactoryDic()) {
        nlohmann::json floors = nlohmann::json::array();
        for (const auto& floor : factory->FloorDic()) floors.push_back(DumpFloor(*floor));
        list.push_back({{"factoryId", factory->FactoryID},
                        {"pile", factory->Coin()},
                        {"incomePerSecond", factory->FloorsPerSecondIncome()},
                        {"unlocked", factory->IsUnlock()},
                        {"completed", factory->IsCompleted()},
                        {"floors", floors}});
    }
    dump["factories"] = list;

    // A closed reward reports 0 seconds instead of asking for its time, so a value left over from
    // an earlier run does not appear.
    dump["timedRewards"] = {{"speed",
                             {{"open", factories.BoostOpen},
                              {"secondsLeft", factories.BoostOpen ? factories.GetBoostTime() : 0}}},
                            {"autoCollect",
                             {{"open", factories.AutoCollect},
                              {"secondsLeft", factories.AutoCollect ? factories.GetDoubleIncomeTime() : 0}}},
                            {"adForklift",
                             {{"open", factories.ADForkliftOpen},
                              {"secondsLeft", factories.ADForkliftOpen ? factories.GetADForkliftTime() : 0}}},
                            {"adTruck",
                             {{"open", factories.ADTruckOpen},
                              {"secondsLeft", factories.ADTruckOpen ? factories.GetADTruckTime() : 0}}}};

    // Research: every copy that has a level, and the rows the research window shows now.
    nlohmann::json research = nlohmann::json::array();
    for (const auto& [type, copies] : UpgradeMgr::Instance().UpgradeDic()) {
        for (const auto& info : copies) {
            // Epic research counts as shown in whichever factory is current; other types only in
            // their own.
            const bool shown = type == UpgradeType::Epic || info->FactoryID() == factories.CurFactoryID();
            // With factory 1 current, a non-epic copy of factory 2 is left out at level 0 but
            // listed at level 3.
            if (info->Lv() == 0 && !shown) continue;
            research.push_back({{"index", info->GetRefUpgrade().Index},
                                {"factory", info->FactoryID()},
                                {"type", EnumName(type)},
                                {"profitType", EnumName(info->GetRefUpgrade().ProfitType)},
                                {"level", info->Lv()},
                                {"max", info->GetRefUpgrade().Max},
                                {"cost", info->GetCost()},
                                {"unlocked", info->IsUnLock()}});
        }
    }
    dump["research"] = research;

    auto& boosts = BoostMgr::Instance();
    // Read once, so all timers are measured against the same moment. A timer clears inUse when it
    // next counts, about once a second, so right after its end the seconds can be 0 or slightly
    // below.
    const int64_t now = TimeMgr::GetTimeStamp();
    nlohmann::json timers = nlohmann::json::array();
    for (const auto& timer : boosts.TimerList())
        timers.push_back({{"type", timer->TypeName()},
                          {"multiple", timer->multiple},
                          {"inUse", timer->inUse},
                          {"secondsLeft", timer->inUse ? timer->TotalTime() - now : 0}});
    // The index written here is the number the boost action takes.
    nlohmann::json stock = nlohmann::json::array();
    for (const auto& info : boosts.InfoList())
        stock.push_back({{"index", info->index}, {"count", info->BoostBackpack()}});
    dump["boosts"] = {{"totalMul", boosts.GetTotalMul()}, {"timers", timers}, {"stock", stock}};

    auto& ceos = CEOMgr::Instance();
    nlohmann::json ceoList = nlohmann::json::array();
    for (const auto& info : ceos.InfoList())
        ceoList.push_back(
            {{"index", info->GetRefCEO().Index}, {"level", info->Lv()}, {"upgradeCost", info->GetCost()}});
    nlohmann::json additions = nlohmann::json::object();
    // Walks the enum's entries rather than the CEOs' skills, so each skill type has a key in the
    // dump, with 0 where no CEO adds to it.
    for (const auto& [type, name] : EnumInfo<CEOSkillType>::entries)
        additions[std::string(name)] = ceos.GetTypeAddition(type);
    // Passing 0 selects the hire count as the factor, which is the price a paid RandomHire asks.
    dump["ceos"] = {{"hireCount", ceos.HireCount()},
                    {"nextHireCost", ceos.GetHireCost(0)},
                    {"list", ceoList},
                    {"additions", additions}};

    auto& offline = OfflineMgr::Instance();
    // The same offer object the offline action collects from, so a dump after that action shows
    // the multiplier it applied.
    const OfflineOffer& offer = offline.Offer();
    dump["offline"] = {{"offlineDate", offline.OfflineDate()},
                       {"offer",
                        {{"available", offer.Available()},
                         {"offTime", offer.offTime},
                         {"reward", offer.reward},
                         {"diamondCost", offer.diamondCost},
                         {"collectedMul", offer.collectedMul}}}};
    return dump;
}

nlohmann::json DumpVehicles() {
    auto& cars = CarMgr::Instance();
    // Null when the fleet serves no factory; the dump then writes null for it and still lists both
    // kinds.
    const FactoryInfo* shown = cars.GetFactoryInfo();
    nlohmann::json kinds = nlohmann::json::object();
    nlohmann::json list = nlohmann::json::array();
    nlohmann::json live = nlohmann::json::array();
    int inFlight = 0;
    for (CarType type : {CarType::Forklift, CarType::Truck}) {
        // A kind may have no first vehicle, so the pointer is tested and the level falls back to
        // 0.
        kinds[CarTypeName(type)] = {{"unlocked", cars.GetUnlockCount(type)},
                                    {"max", CarMgr::GetCarMaxCount(type)},
                                    {"unlockCost", cars.GetUnlockCost(type)},
                                    {"level", cars.GetFirstCar(type) ? cars.GetFirstCar(type)->Level() : 0},
                                    {"maxLevel", cars.GetCarMaxLevel(type)},
                                    {"upgradeCost", cars.GetUpgradeCost(type)},
                                    {"capacity", cars.GetCurCapacity(type)},
                                    {"maxCapacity", cars.GetMaxCapacity(type)}};
        // Each vehicle goes into two lists: list holds what upgrades change, live holds where it
        // is and what it carries at this moment.
        for (const auto& car : cars.GetCarList(type)) {
            list.push_back({{"kind", CarTypeName(type)},
                            {"index", car->Index},
                            {"level", car->Level()},
                            {"unlocked", car->IsUnlock()},
                            {"capacity", car->GetCurCapacity()}});
            // Where it is in its round, what it carries, where it stands
            // (to a hundredth; null while no factory view shows the fleet).
            nlohmann::json position;
            // The view exists only while the fleet is displayed, so without one the vehicle adds 0
            // to the total.
            const int flying = car->View ? car->View->InFlightCount() : 0;
            inFlight += flying;
            if (const CarView* view = car->View)
                if (const engine::Transform* t = view->GetTransform()) {
                    const engine::Vector3 p = t->position();
                    // Widened to double before scaling: 1.1 held as a float is about 1.10000002,
                    // times 100 rounds to 110, and dividing gives 1.1. Done in float, the stray
                    // digits would show up in the dump.
                    auto round2 = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
                    position = {round2(p.x), round2(p.y), round2(p.z)};
                }
            live.push_back({{"kind", CarTypeName(type)},
                            {"index", car->Index},
                            {"state", CarStateName(car->CurState())},
                            {"next", CarStateName(car->NextState)},
                            {"load", car->GetContainerCount()},
                            {"inFlight", flying},
                            {"position", position}});
        }
    }
    const auto& ledger = cars.ledger;
    // loaded, returned and landed come from the fleet's running ledger, while inFlight is the sum
    // of the views counted above. The key "landed" carries the ledger's delivered count.
    return {{"factory", shown ? nlohmann::json(shown->FactoryID) : nlohmann::json()},
            {"kinds", kinds},
            {"list", list},
            {"live", live},
            {"containers",
             {{"loaded", ledger.loaded},
              {"returned", ledger.returned},
              {"landed", ledger.delivered},
              {"inFlight", inFlight}}}};
}
