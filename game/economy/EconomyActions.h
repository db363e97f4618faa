#pragma once
// The economy as a player drives it, for quayside-sim and the tests: one text
// action at a time, through the same checks and model calls a window makes,
// and the whole economic state as JSON.
//
//   unlock FLOOR            the lock panel's button on floor FLOOR (its FloorID)
//   upgrade FLOOR [N]       the floor panel's upgrade button, N times (default 1)
//   unlock forklift|truck   the vehicle sign of the kind in the port (the next vehicle)
//   upgrade forklift|truck [N]  the warehouse window's row of the kind, N times
//   prestige FLOOR          the prestige window after its rewarded video
//   collect                 the main screen's collect button (current factory)
//   switch FACTORY          the dock arrows: next, prev, or a factory id (one step at a time)
//   research INDEX          the research window's buy button on row INDEX
//   hire                    the CEO window's hire button
//   ceo-upgrade INDEX       the level-up button of CEO INDEX
//   boost INDEX             use one boost item of boost row INDEX from the stock
//   reward speed|autocollect|adforklift|adtruck   a flying reward after its video
//   offline once|video|diamond                    take the offline offer
//   earn N [FLOOR]          N containers landed by FLOOR's crane (default: the
//                           highest unlocked floor of the current factory)
//
// The model does the checks: each action calls one model operation and
// answers its ActionResult. A refused action's message is the model's reason
// key, the text a window shows in its tip ("Not much cash", "Max", "Unlock the
// floors below first"). Words the driver cannot read (a bad number, a floor
// that does not exist or is not shown) are refused by the driver itself: the
// result then has no reason key and the message says what is wrong.
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/ActionResult.h"

ActionResult ApplyEconomyAction(const std::string& action, std::string& message);

// Every floor (state, level, prestige, gain, cycle time, income per second,
// unlock and upgrade cost, countdown progress), every pile, the timed rewards,
// research levels, boosts, CEOs, the offline offer, balances, world and factory.
nlohmann::json DumpEconomy();
// The fleet of the shown factory: per kind the unlock count, prices, level and
// capacity, and every vehicle's kind, index, level and unlock flag.
nlohmann::json DumpVehicles();
