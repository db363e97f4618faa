// The shipped reference tables: they load without a single error and keep
// every relation the game relies on (ids, ranges, one row per kind, finite
// amounts, unit suffixes, language keys with all translations).
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/ActionResult.h"
#include "game/data/RefAchievement.h"
#include "game/data/RefBoost.h"
#include "game/data/RefCEO.h"
#include "game/data/RefCEOSkill.h"
#include "game/data/RefDataMgr.h"
#include "game/data/RefFloor.h"
#include "game/data/RefLanguage.h"
#include "game/data/RefMap.h"
#include "game/data/RefMission.h"
#include "game/data/RefProduct.h"
#include "game/data/RefShop.h"
#include "game/data/RefSpin.h"
#include "game/data/RefTipGift.h"
#include "game/data/RefTipGuide.h"
#include "game/data/RefUnits.h"
#include "game/data/RefUpgrade.h"
#include "game/data/RefWorld.h"
#include "support/TestEnv.h"

using engine::Log;
using engine::LogLevel;

namespace {

// Key of the world row whose EndFactory gives the factory count. Research rows of type Common must
// also name this world, and no world key may be lower.
constexpr int kFirstWorld = 100;
// Floor ids run on across factories in blocks of this size: 1 to 10 belong to factory 1, 11 to 20
// to factory 2.
constexpr int kFloorsPerFactory = 10;
// Also the row count ProductSpeedsFollowTheLevels expects of the product table, so raising it
// calls for new product rows too.
constexpr int kMaxFloorLevel = 25;
constexpr int kMaxCEOLevel = 5;

// Loads the tables before each test body, so the tests can walk each cacheMap directly without
// starting the game. What the load logs is what LoadWithoutErrorsOrWarnings then counts.
class ContentTables : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        RefDataMgr::LoadAllNow();
    }
    // EndFactory can stand for the number of factories because FirstWorldCoversEveryFactory holds
    // StartFactory at 1. A missing world row gives 0 instead of a null dereference.
    int Factories() const {
        const RefWorld* world = RefWorld::cacheMap.Find(kFirstWorld);
        return world ? world->EndFactory : 0;
    }
};

// The argument indexes a text uses: items "{n}", "{n,width}", "{n:format}";
// "{{" and "}}" are literal braces.
std::set<int> Placeholders(const std::string& text) {
    // A set ignores order and repetition, so a translation may put {1} before {0} or use {0} twice
    // and still match its key.
    std::set<int> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // This increment and the loop's own step over both braces, so "{{0}}" yields nothing,
        // while "{{{0}}}" yields 0 from its third brace.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        int index = 0;
        // The cast matters for translated text: bytes above 127 are negative where char is signed,
        // and isdigit is undefined for those.
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            index = index * 10 + (text[j++] - '0');
        // No digit follows the brace, so this is not an item. Scanning goes on at the next
        // character, and "{a{1}" still yields 1.
        if (j == i + 1) continue;
        const size_t close = text.find('}', j);
        // Finding a '}' at or after j also proves that j lies inside the text, which the read of
        // text[j] below depends on.
        if (close == std::string::npos) continue;
        // The character that ended the digits decides: "{12,5}" stops at the comma and yields 12,
        // while "{1x}" yields nothing.
        if (text[j] == '}' || text[j] == ',' || text[j] == ':') found.insert(index);
        // Resume behind the item, so that its width or format is not searched for further items.
        i = close;
    }
    return found;
}

// Every language key the tables name, with where it is used.
std::map<std::string, std::string> TableKeys() {
    std::map<std::string, std::string> keys;
    auto add = [&](const std::string& key, const std::string& where) {
        // An empty column names no text and is skipped. emplace keeps the first entry, so a key
        // shared by several tables is reported under the first one read.
        if (!key.empty()) keys.emplace(key, where);
    };
    for (const auto& [k, r] : RefCEO::cacheMap) {
        add(r->Name, "ceo.Name");
        add(r->Desc, "ceo.Desc");
        add(r->BuildingName, "ceo.BuildingName");
    }
    for (const auto& [k, r] : RefCEOSkill::cacheMap) add(r->Desc, "ceoskill.Desc");
    for (const auto& [k, r] : RefMap::cacheMap) add(r->MapName, "map.MapName");
    for (const auto& [k, r] : RefWorld::cacheMap) add(r->WorldName, "world.MapName");
    for (const auto& [k, r] : RefMission::cacheMap) add(r->Desc, "mission.Desc");
    for (const auto& [k, r] : RefShop::cacheMap) add(r->Desc, "shop.Desc");
    for (const auto& [k, r] : RefUpgrade::cacheMap) {
        add(r->Name, "upgrade.Name");
        add(r->Desc, "upgrade.Desc");
    }
    for (const auto& [k, r] : RefTipGift::cacheMap) add(r->Desc, "tipgift.Desc");
    for (const auto& [k, r] : RefTipGuide::cacheMap) add(r->Desc, "tipguide.Desc");
    for (const auto& [k, r] : RefAchievement::cacheMap) add(r->Desc, "achievement.Desc");
    // Here the enum's name itself serves as the language key. Maps of the same factory type
    // collapse into one entry.
    for (const auto& [k, r] : RefMap::cacheMap) add(EnumName(r->FactoryType), "the achievement reward text");
    return keys;
}

// Texts the code shows by key (toasts, labels, titles, the random missions).
const char* const kCodeKeys[] = {
    "Quayside",
    "Cloud Save",
    "Not much cash",
    "Not much diamonds",
    "Your saved game cannot be read, so progress will not be kept",
    "Your saved game is from a newer version, so progress will not be kept",
    "The game cannot save, so progress will not be kept",
    "Please wait AD count reset!",
    "Not AD Ready,Please Wait!",
    "Get {0} Cash!",
    "Get {0} Boost!",
    "Free",
    "FREE",
    "Max",
    "MAX",
    "min",
    "GO",
    "OK",
    "RANDOM GIFT",
    "TREASURE CHEST!",
    "Great, we got a treasure chest. You can get a lot of money by selling it!",
    "Play for {0}m",
    "Earn {0} cash",
    "Spend {0} cash",
    "Reward: {0} profit X{1}",
    "Stage {0}",
    "Stage {0} - {1}",
    "Profit x {0}",
    "LV {0}",
    "level+{0}",
    "Free Ads:",
    "Free Cash",
    "Auto Collect",
    "AUTO COLLECT IN ALL DOCKS FOR 10 MIN!",
    "Boost",
    "SPEED UP FOR 5 MIN!",
    "Helicopter",
    "Transport cargo by helicopter within 8 minutes!",
    "Train",
    "Transport cargo by train within 8 minutes!",
    "Free Diamond",
    "upgrade",
    "use",
    "Collect",
    "Unlock",
};

}  // namespace

TEST_F(ContentTables, LoadWithoutErrorsOrWarnings) {
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
    // The counts alone do not say what went wrong, so print the text of each entry that is not
    // Info.
    for (const auto& e : Log::Entries())
        if (e.level != LogLevel::Info) ADD_FAILURE() << e.text;
}

TEST_F(ContentTables, FirstWorldCoversEveryFactory) {
    const RefWorld* world = RefWorld::GetRef(kFirstWorld);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->StartFactory, 1);
    EXPECT_GE(world->EndFactory, 8);
    EXPECT_LE(world->EndFactory, 20);
    for (const auto& [key, row] : RefWorld::cacheMap) {
        EXPECT_GE(key, kFirstWorld);
        EXPECT_LE(row->StartFactory, row->EndFactory);
    }
}

TEST_F(ContentTables, FloorsAreConsecutiveTenPerFactory) {
    const int n = Factories();
    ASSERT_EQ(RefFloor::cacheMap.size(), static_cast<size_t>(n * kFloorsPerFactory));
    // Relies on cacheMap iterating in ascending key order. With ids 1, 2, 4 the row 4 meets
    // expected 3, and the rows after it fail as well.
    int expected = 1;
    for (const auto& [key, floor] : RefFloor::cacheMap) {
        EXPECT_EQ(key, expected);
        EXPECT_EQ(floor->FloorID, expected);
        // Integer division after shifting to zero-based: floor 10 gives 9 / 10 + 1 = 1, floor 11
        // gives 10 / 10 + 1 = 2.
        EXPECT_EQ(floor->Factory, (expected - 1) / kFloorsPerFactory + 1) << expected;
        EXPECT_GE(floor->GrindRate, 1) << expected;
        EXPECT_GE(floor->UnlockTime, 0) << expected;
        EXPECT_EQ(floor->FactoryType, FactoryType::Crane);
        EXPECT_EQ(floor->ProductType, LineProductType::Container);
        EXPECT_GE(floor->ProductID, 1);
        ++expected;
    }
    // The first floor unlocks at once, the second within a couple of minutes.
    EXPECT_EQ(RefFloor::GetRef(1)->UnlockTime, 0);
    EXPECT_LE(RefFloor::GetRef(2)->UnlockTime, 2);
}

TEST_F(ContentTables, OneMapPerFactory) {
    const int n = Factories();
    ASSERT_EQ(RefMap::cacheMap.size(), static_cast<size_t>(n));
    // The table has exactly n rows, so finding each id from 1 to n also rules out any other id.
    for (int f = 1; f <= n; ++f) {
        const RefMap* map = RefMap::cacheMap.Find(f);
        ASSERT_NE(map, nullptr) << f;
        EXPECT_EQ(map->FactoryType, FactoryType::Crane);
        EXPECT_FALSE(map->MapName.empty());
    }
}

TEST_F(ContentTables, EveryReachableAmountIsFiniteAndHasAUnit) {
    const int n = Factories();
    const int lastFloor = n * kFloorsPerFactory;
    int maxGrind = 0;
    for (const auto& [key, floor] : RefFloor::cacheMap) maxGrind = std::max(maxGrind, floor->GrindRate);

    // Generous ceilings of every multiplier the economy applies.
    double boostSum = 0;
    // Adds up the boosts as if all of them ran at once.
    for (const auto& [key, boost] : RefBoost::cacheMap) boostSum += boost->Multiple;
    // Takes each matching row at its top level and multiplies the results: a Profit of 0.5 with
    // Max 4 contributes 1 + 0.5 * 4 = 3. fabs keeps a negative value from lowering the ceiling.
    double research = 1;
    for (const auto& [key, up] : RefUpgrade::cacheMap)
        if (up->ProfitType == ProfitType::ProductPrice || up->ProfitType == ProfitType::Revenue)
            research *= 1 + std::fabs(up->Profit) * up->Max;
    double ceo = 1;
    // Counts the skills of every type, whether or not they raise income, which can only push the
    // ceiling up. An Add of 0.1 contributes 0.5 at level 5.
    for (const auto& [key, skill] : RefCEOSkill::cacheMap) ceo += std::fabs(skill->Add) * kMaxCEOLevel;
    // Profits add up within one factory, and only the best factory's total counts: 2 and 3 in
    // factory 1 against 4 in factory 2 gives 5.
    std::map<int, double> achievements;
    for (const auto& [key, a] : RefAchievement::cacheMap) achievements[a->FactoryID] += a->Profit;
    double achievement = 1;
    for (const auto& [f, total] : achievements) achievement = std::max(achievement, total);
    // Four to the tenth power, 1048576.
    const double prestige = std::pow(4.0, kFloorsPerFactory);

    // The power of ten dominates. At the 20 factories FirstWorldCoversEveryFactory allows there
    // are 200 floors, so it reaches 1e199, against a largest double of about 1.8e308. More floors
    // or a steeper growth eat into that gap first.
    const double gain = std::pow(10.0, lastFloor - 1) * (kMaxFloorLevel * 7 + 10) * 12 * ceo * research *
                        prestige * achievement * boostSum;
    const double upgradeCost = std::pow(10.0, lastFloor) * 12 * maxGrind * kMaxFloorLevel * ceo * prestige;
    const double unlockCost = std::pow(10.0, lastFloor + 1) * 2 * (maxGrind * 3 + 1);
    // A day of the whole game's income still fits, with room to spare.
    const double dayOfIncome = gain * lastFloor * 86400;
    // A product that overflows becomes infinity and fails the finite check; the second check keeps
    // a further factor of a million free below DBL_MAX.
    for (double amount : {gain, upgradeCost, unlockCost, dayOfIncome}) {
        EXPECT_TRUE(std::isfinite(amount));
        EXPECT_LT(amount, DBL_MAX / 1e6);
    }

    // Unit ids run from 0 without gaps and reach the largest double.
    int needed = 0;
    // Counts the divisions by 1000 that bring the largest double, about 1.8e308, below 1000. That
    // takes 102, so ids 0 (thousands) to 101 (1e306) are needed.
    for (double v = DBL_MAX; v >= 1000; v /= 1000) ++needed;
    ASSERT_GE(RefUnits::cacheMap.size(), static_cast<size_t>(needed));
    std::set<std::string> parts;
    int id = 0;
    for (const auto& [key, unit] : RefUnits::cacheMap) {
        EXPECT_EQ(key, id++);
        EXPECT_FALSE(unit->Part.empty());
        // insert reports false for a suffix already seen; two magnitudes sharing one could not be
        // told apart on screen.
        EXPECT_TRUE(parts.insert(unit->Part).second) << unit->Part;
    }
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
}

TEST_F(ContentTables, OneBoostPerKindWithDistinctMultipliers) {
    std::set<BoostType> kinds;
    // BoostMgr's use-time dictionary pairs seconds with a multiplier, so two boosts of equal
    // strength could not be told apart there.
    std::set<float> multipliers;
    for (const auto& [key, boost] : RefBoost::cacheMap) {
        EXPECT_TRUE(kinds.insert(boost->BoostType).second) << EnumName(boost->BoostType);
        EXPECT_TRUE(multipliers.insert(boost->Multiple).second) << boost->Multiple;
        EXPECT_GT(boost->Multiple, 1);
        EXPECT_GT(boost->Time, 0);
        EXPECT_FALSE(boost->IconStr.empty());
    }
    // No kind occurs twice, so an equal count means that each kind has its row.
    EXPECT_EQ(kinds.size(), EnumInfo<BoostType>::entries.size());
}

TEST_F(ContentTables, MissionsUseOnlyTheCountedKinds) {
    const int n = Factories();
    ASSERT_FALSE(RefMission::cacheMap.empty());
    for (const auto& [key, m] : RefMission::cacheMap) {
        EXPECT_EQ(m->RewardType, RewardType::Diamond) << key;
        EXPECT_GT(m->RewardValue, 0) << key;
        EXPECT_GT(m->Condition, 0) << key;
        // The kind decides how FactorId and Condition are read, and so which upper limit keeps the
        // mission reachable.
        switch (m->MissionType) {
            case MissionType::UnlockFactory:
                EXPECT_EQ(m->FactorId, 0) << key;
                EXPECT_LE(m->Condition, n) << key;
                break;
            // The target counts floors across the whole game: with 8 factories it may go up to 80.
            case MissionType::ReachFloorAny:
                EXPECT_EQ(m->FactorId, 0) << key;
                EXPECT_LE(m->Condition, n * kFloorsPerFactory) << key;
                break;
            // The target counts floors within the one factory that FactorId names, so it ends at
            // 10.
            case MissionType::ReachFloor:
                EXPECT_GE(m->FactorId, 1) << key;
                EXPECT_LE(m->FactorId, n) << key;
                EXPECT_LE(m->Condition, kFloorsPerFactory) << key;
                break;
            default:
                ADD_FAILURE() << "mission " << key << " has kind " << EnumName(m->MissionType);
        }
    }
}

TEST_F(ContentTables, ResearchRowsNameTheirWorldAndStayBounded) {
    float researchCost = 0, goldProduct = 0;
    for (const auto& [key, up] : RefUpgrade::cacheMap) {
        if (up->UpgradeType == UpgradeType::Common)
            EXPECT_EQ(up->WorldID, kFirstWorld) << key;
        else
            EXPECT_EQ(up->WorldID, 0) << key;
        EXPECT_GE(up->Max, 1) << key;
        EXPECT_GT(up->BaseCost, 0) << key;
        EXPECT_GT(up->GrindRate, 0) << key;
        EXPECT_GT(up->Profit, 0) << key;
        // Sums the reductions with each row at its top level: a Profit of 0.02 with Max 10 adds
        // 0.2.
        if (up->ProfitType == ProfitType::ResearchCost) researchCost += up->Profit * up->Max;
        if (up->ProfitType == ProfitType::GoldProduct) goldProduct += up->Profit * up->Max;
    }
    // Research never becomes free, and the treasure chest interval (180 s - 50 s per
    // point of GoldProduct) stays above a minute.
    EXPECT_LT(researchCost, 1.0f);
    // Dividing by 0.02 is the 50 seconds per point. The total must stay below 2.4, since 2.4 /
    // 0.02 = 120 leaves exactly 60.
    EXPECT_GT(180 - goldProduct / 0.02f, 60.0f);
}

TEST_F(ContentTables, CEOSkillsExistAndReductionsStayAboveMinusOne) {
    // Totals per skill type over the CEOs. The final check wants each total above -0.75, stricter
    // than the -1 at which a price or countdown would reach zero.
    std::map<CEOSkillType, float> addition;
    for (const auto& [key, ceo] : RefCEO::cacheMap) {
        EXPECT_GT(ceo->Probability, 0) << key;
        EXPECT_GT(ceo->Cost, 0) << key;
        EXPECT_FALSE(ceo->Icon.empty()) << key;
        std::string skills = ceo->Skills;
        ASSERT_FALSE(skills.empty()) << key;
        size_t start = 0;
        // Skills is a comma-separated list of skill ids: "3,12" gives "3", then "12". The <= lets
        // the empty piece after a trailing comma reach TryParseInt too, instead of dropping it
        // unnoticed.
        while (start <= skills.size()) {
            const size_t comma = skills.find(',', start);
            const std::string piece =
                skills.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            int index = 0;
            ASSERT_TRUE(RefBase::TryParseInt(piece, index)) << "ceo " << key << " skill '" << piece << "'";
            const RefCEOSkill* skill = RefCEOSkill::cacheMap.Find(index);
            ASSERT_NE(skill, nullptr) << "ceo " << key << " skill " << index;
            // Runs once per mention, so a skill that two CEOs share counts twice, as it would with
            // both at the top level.
            addition[skill->CEOSkillType] += skill->Add * kMaxCEOLevel;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // With every CEO at the top level no price or countdown reaches zero.
    for (const auto& [type, total] : addition) EXPECT_GT(1 + total, 0.25f) << EnumName(type);
}

TEST_F(ContentTables, GiftsSpinAndShop) {
    std::map<TipGiftType, int> gifts;
    for (const auto& [key, gift] : RefTipGift::cacheMap) ++gifts[gift->TipGiftType];
    // Indexing a missing kind creates it with 0, which fails the comparison as wanted.
    EXPECT_EQ(gifts[TipGiftType::Cash], 1);
    EXPECT_EQ(gifts[TipGiftType::GoldProduct], 1);
    // Uses count because indexing would itself insert None.
    EXPECT_EQ(gifts.count(TipGiftType::None), 0u);

    ASSERT_FALSE(RefSpin::cacheMap.empty());
    for (const auto& [key, spin] : RefSpin::cacheMap) {
        EXPECT_GT(spin->Probability, 0) << key;
        EXPECT_GT(spin->Value, 0) << key;
        EXPECT_NE(spin->RewardType, RewardType::Item) << key;
    }

    for (const auto& [key, item] : RefShop::cacheMap) {
        EXPECT_EQ(item->UnLockType, UnLockType::Diamond) << key;
        EXPECT_GT(item->Param, 0) << key;
        // Value means different things by type: for a boost it is the key of a boost row,
        // otherwise an amount that must be positive.
        if (item->ItemType == ItemType::Boost)
            EXPECT_NE(RefBoost::cacheMap.Find(item->Value), nullptr) << key;
        else
            EXPECT_GT(item->Value, 0) << key;
    }

    for (const auto& [key, guide] : RefTipGuide::cacheMap) {
        EXPECT_GT(guide->Time, 0) << key;
        EXPECT_FALSE(guide->IconStr.empty()) << key;
    }
}

TEST_F(ContentTables, AchievementsBelongToFactoriesAndProducts) {
    const int n = Factories();
    // The products that some floor makes. An achievement for any other product could not be tied
    // to a dock's output; ProductID 0 stands for no particular product.
    std::set<int> products;
    for (const auto& [key, floor] : RefFloor::cacheMap) products.insert(floor->ProductID);
    for (const auto& [key, a] : RefAchievement::cacheMap) {
        EXPECT_GE(a->FactoryID, 1) << key;
        EXPECT_LE(a->FactoryID, n) << key;
        EXPECT_NE(RefWorld::cacheMap.Find(a->WorldID), nullptr) << key;
        EXPECT_TRUE(a->ProductID == 0 || products.count(a->ProductID)) << key;
        EXPECT_GT(a->Condition, 0) << key;
        EXPECT_GT(a->Difficulty, 0) << key;
        EXPECT_GT(a->Profit, 0) << key;
        // Product achievements take the dock number as their second argument.
        const std::set<int> want = a->ProductID == 0 ? std::set<int>{0} : std::set<int>{0, 1};
        // Desc is itself a language key, and the language test holds each translation to its key's
        // placeholders, so checking the key covers the translations. A missing and a surplus
        // argument both fail.
        EXPECT_EQ(Placeholders(a->Desc), want) << key;
    }
    // Missions about one dock take the dock as {0} and the target as {1}.
    for (const auto& [key, m] : RefMission::cacheMap) {
        const std::set<int> want = m->FactorId == 0 ? std::set<int>{0} : std::set<int>{0, 1};
        EXPECT_EQ(Placeholders(m->Desc), want) << key;
    }
}

TEST_F(ContentTables, EveryTextHasAllFifteenLanguagesAndKeepsItsPlaceholders) {
    ASSERT_FALSE(RefLanguage::cacheMap.empty());
    for (const auto& [key, row] : RefLanguage::cacheMap) {
        EXPECT_EQ(row->Key, key);
        const std::set<int> want = Placeholders(key);
        // The key is the source text and counts as the fifteenth language. The columns are listed
        // by hand, so a new language is checked only once it is added here.
        for (const std::string* cell :
             {&row->Key, &row->CN, &row->DE, &row->ES, &row->FR, &row->ID, &row->IT, &row->JA, &row->KO,
              &row->PT, &row->RU, &row->TH, &row->TR, &row->VI, &row->ZH_TW}) {
            EXPECT_FALSE(cell->empty()) << key;
            EXPECT_EQ(Placeholders(*cell), want) << key << " -> " << *cell;
        }
    }
}

TEST_F(ContentTables, EveryKeyTheTablesAndTheCodeUseIsTranslated) {
    for (const auto& [key, where] : TableKeys())
        EXPECT_NE(RefLanguage::cacheMap.Find(key), nullptr) << where << ": " << key;
    // kCodeKeys is kept by hand and must match the table's key character for character. A text
    // newly shown by code needs an entry there to be covered.
    for (const char* key : kCodeKeys) EXPECT_NE(RefLanguage::cacheMap.Find(key), nullptr) << key;
    // Every reason a refused action can give is shown in a tip.
    for (const char* key : ActionReason::All)
        EXPECT_NE(RefLanguage::cacheMap.Find(key), nullptr) << "refusal reason: " << key;
}

TEST_F(ContentTables, ProductSpeedsFollowTheLevels) {
    ASSERT_EQ(RefProduct::cacheMap.size(), static_cast<size_t>(kMaxFloorLevel));
    // Starting at 0 makes the first speed positive as well. The comparison is strict, so two
    // levels of equal speed fail, and it relies on the rows coming in ascending level order.
    float previous = 0;
    for (const auto& [lv, product] : RefProduct::cacheMap) {
        EXPECT_GT(product->Speed, previous) << lv;
        previous = product->Speed;
    }
}
