/*
 * Defines the enumerations used in table cells and converts between their values and names. Each
 * enumeration has an EnumInfo specialisation holding its type name and a constexpr list of value
 * and name pairs, and the conversion templates at the end scan that list. RefBase::GetEnum uses
 * them to read a cell and to name the enumeration in an error. A new value therefore needs both an
 * enumerator and an entry in the list, with the array size raised to match; without the entry, its
 * name in a table does not parse.
 */
#pragma once
// The enumerations named by the reference tables, with their names.
//
//   EnumInfo<E> ......... the type's name and its named values (one specialisation per enumeration)
//   EnumName(value) ..... the value's name; the decimal number for a value without a name
//   TryParseEnum(text) .. a value from its name, ignoring letter case; numbers are not names
//   the enumerations .... FactoryType, LineProductType, CEOSkillType, BoostType, UnLockType, ItemType,
//                         MissionType, MissionMethod, RewardType, UpgradeType, ProfitType, TipGiftType,
//                         TipGuideType, TipGuildShowType, AchievementType, TaskType
//
// Table cells hold value names ("Crane", "boost_x2"); an empty cell is the value 0.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Declared but not defined, so using a conversion on an enumeration without a specialisation fails
// to compile.
template <class E>
struct EnumInfo;

// ---------------------------------------------------------------- the enumerations

// Kind of station of a floor or a factory map. 0 has no name.
enum class FactoryType : int32_t { Crane = 1 };
// Kind of output of a production line. 0 has no name.
enum class LineProductType : int32_t { Container = 1 };
// Value 0 is a real skill here, so a cell that GetEnum cannot read ends up as AwayTime, and only
// the logged error tells the two apart.
enum class CEOSkillType : int32_t {
    AwayTime = 0,
    AwayProfit = 1,
    UpgradePrice1 = 2,
    UpgradePrice2 = 3,
    Profits = 4,
    FactorTime = 5,
    FloorTime = 6
};
// The numbers are positions, not multipliers: Boost_x10 is 3. The factor of a boost item is in the
// Multiple column of RefBoost. An unreadable cell falls back to Boost_x2.
enum class BoostType : int32_t {
    Boost_x2 = 0,
    Boost_x4 = 1,
    Boost_x5 = 2,
    Boost_x10 = 3,
    Boost_x20 = 4,
    Boost_x50 = 5,
    Boost_x100 = 6,
    Boost_x500 = 7,
    Boost_x1000 = 8
};
// Value 0 is None, so an unreadable cell gives None rather than one of the paid or task kinds.
enum class UnLockType : int32_t { None = 0, Gold = 1, Task = 2, AD = 3, Diamond = 4 };
enum class ItemType : int32_t { TimeWarp = 0, Boost = 1 };
// The numbers have gaps, from 3 to 100, 200 and 300, so they cannot serve as indexes into a
// compact array or be walked by adding 1.
enum class MissionType : int32_t {
    Null = 0,
    UnlockFactory = 1,
    ReachFloor = 2,
    ReachFloorAny = 3,
    PlayTime = 100,
    Earn = 200,
    Spend = 300
};
enum class MissionMethod : int32_t { Global = 0, Single = 1 };
// Value 0 is Coin, a real reward, so the fallback for an unreadable cell cannot be told from a
// cell that says "Coin".
enum class RewardType : int32_t { Coin = 0, Item = 1, Diamond = 2 };
enum class UpgradeType : int32_t { Common = 0, Epic = 1 };
// ConveyorSpeed is 0 and is therefore what GetEnum returns when the cell is missing, empty or
// misspelt.
enum class ProfitType : int32_t {
    ConveyorSpeed = 0,
    ProductPrice = 1,
    Efficiency = 2,
    Revenue = 3,
    DoubleIncomeTime = 4,
    BoostTime = 5,
    ResearchCost = 6,
    GoldProduct = 7,
    FreeCash = 8
};
// Here 0 is None, so a failed read does not turn into a Cash or GoldProduct gift.
enum class TipGiftType : int32_t { None = 0, Cash = 1, GoldProduct = 2 };
enum class TipGuideType : int32_t {
    Upgrade = 0,
    Research = 1,
    Achievement = 2,
    Mission = 3,
    Farm = 4,
    Shop = 5,
    GoldItem = 6,
    Spin = 7
};
// "Sigle" is the name the tables use.
enum class TipGuildShowType : int32_t { Sigle = 0, Random = 1 };
// The single value is 0, so GetEnum returns Product whether the cell parses or not; a wrong cell
// shows only in the log.
enum class AchievementType : int32_t { Product = 0 };
// Value 0 is Nothing, which keeps a failed read apart from the five real tasks.
enum class TaskType : int32_t {
    Nothing = 0,
    SignInDay = 1,
    GradeNum = 2,
    BestScore = 3,
    GameTimes = 4,
    ReliveTimes = 5
};

// ---------------------------------------------------------------- names

template <>
struct EnumInfo<FactoryType> {
    // The text GetEnum puts in the enum error through EnumTypeName.
    static constexpr std::string_view typeName = "FactoryType";
    // Value 0 has no entry, so EnumName gives "0" for a default FactoryType and IsNamedEnumValue
    // gives false.
    static constexpr std::array<std::pair<FactoryType, std::string_view>, 1> entries{
        {{FactoryType::Crane, "Crane"}}};
};
template <>
struct EnumInfo<LineProductType> {
    static constexpr std::string_view typeName = "LineProductType";
    // As with FactoryType, the default value 0 is not listed and so has no name.
    static constexpr std::array<std::pair<LineProductType, std::string_view>, 1> entries{
        {{LineProductType::Container, "Container"}}};
};
template <>
struct EnumInfo<CEOSkillType> {
    static constexpr std::string_view typeName = "CEOSkillType";
    // The array size must equal the number of pairs. Too small a size does not compile; too large
    // a size pads the list with pairs of value 0 and an empty name, which an empty text would then
    // match in TryParseEnum.
    static constexpr std::array<std::pair<CEOSkillType, std::string_view>, 7> entries{{
        {CEOSkillType::AwayTime, "AwayTime"},
        {CEOSkillType::AwayProfit, "AwayProfit"},
        {CEOSkillType::UpgradePrice1, "UpgradePrice1"},
        {CEOSkillType::UpgradePrice2, "UpgradePrice2"},
        {CEOSkillType::Profits, "Profits"},
        {CEOSkillType::FactorTime, "FactorTime"},
        {CEOSkillType::FloorTime, "FloorTime"},
    }};
};
template <>
struct EnumInfo<BoostType> {
    static constexpr std::string_view typeName = "BoostType";
    // These names are the spelling expected in table cells, underscore included: "boost_x2"
    // matches, "Boostx2" does not.
    static constexpr std::array<std::pair<BoostType, std::string_view>, 9> entries{{
        {BoostType::Boost_x2, "Boost_x2"},
        {BoostType::Boost_x4, "Boost_x4"},
        {BoostType::Boost_x5, "Boost_x5"},
        {BoostType::Boost_x10, "Boost_x10"},
        {BoostType::Boost_x20, "Boost_x20"},
        {BoostType::Boost_x50, "Boost_x50"},
        {BoostType::Boost_x100, "Boost_x100"},
        {BoostType::Boost_x500, "Boost_x500"},
        {BoostType::Boost_x1000, "Boost_x1000"},
    }};
};
template <>
struct EnumInfo<UnLockType> {
    static constexpr std::string_view typeName = "UnLockType";
    static constexpr std::array<std::pair<UnLockType, std::string_view>, 5> entries{{
        {UnLockType::None, "None"},
        {UnLockType::Gold, "Gold"},
        {UnLockType::Task, "Task"},
        {UnLockType::AD, "AD"},
        {UnLockType::Diamond, "Diamond"},
    }};
};
template <>
struct EnumInfo<ItemType> {
    static constexpr std::string_view typeName = "ItemType";
    static constexpr std::array<std::pair<ItemType, std::string_view>, 2> entries{{
        {ItemType::TimeWarp, "TimeWarp"},
        {ItemType::Boost, "Boost"},
    }};
};
template <>
struct EnumInfo<MissionType> {
    static constexpr std::string_view typeName = "MissionType";
    // The list has seven entries although the largest value is 300; the conversions compare values
    // and never index by them.
    static constexpr std::array<std::pair<MissionType, std::string_view>, 7> entries{{
        {MissionType::Null, "Null"},
        {MissionType::UnlockFactory, "UnlockFactory"},
        {MissionType::ReachFloor, "ReachFloor"},
        {MissionType::ReachFloorAny, "ReachFloorAny"},
        {MissionType::PlayTime, "PlayTime"},
        {MissionType::Earn, "Earn"},
        {MissionType::Spend, "Spend"},
    }};
};
template <>
struct EnumInfo<MissionMethod> {
    static constexpr std::string_view typeName = "MissionMethod";
    static constexpr std::array<std::pair<MissionMethod, std::string_view>, 2> entries{{
        {MissionMethod::Global, "Global"},
        {MissionMethod::Single, "Single"},
    }};
};
template <>
struct EnumInfo<RewardType> {
    static constexpr std::string_view typeName = "RewardType";
    static constexpr std::array<std::pair<RewardType, std::string_view>, 3> entries{{
        {RewardType::Coin, "Coin"},
        {RewardType::Item, "Item"},
        {RewardType::Diamond, "Diamond"},
    }};
};
template <>
struct EnumInfo<UpgradeType> {
    static constexpr std::string_view typeName = "UpgradeType";
    static constexpr std::array<std::pair<UpgradeType, std::string_view>, 2> entries{{
        {UpgradeType::Common, "Common"},
        {UpgradeType::Epic, "Epic"},
    }};
};
template <>
struct EnumInfo<ProfitType> {
    static constexpr std::string_view typeName = "ProfitType";
    static constexpr std::array<std::pair<ProfitType, std::string_view>, 9> entries{{
        {ProfitType::ConveyorSpeed, "ConveyorSpeed"},
        {ProfitType::ProductPrice, "ProductPrice"},
        {ProfitType::Efficiency, "Efficiency"},
        {ProfitType::Revenue, "Revenue"},
        {ProfitType::DoubleIncomeTime, "DoubleIncomeTime"},
        {ProfitType::BoostTime, "BoostTime"},
        {ProfitType::ResearchCost, "ResearchCost"},
        {ProfitType::GoldProduct, "GoldProduct"},
        {ProfitType::FreeCash, "FreeCash"},
    }};
};
template <>
struct EnumInfo<TipGiftType> {
    static constexpr std::string_view typeName = "TipGiftType";
    static constexpr std::array<std::pair<TipGiftType, std::string_view>, 3> entries{{
        {TipGiftType::None, "None"},
        {TipGiftType::Cash, "Cash"},
        {TipGiftType::GoldProduct, "GoldProduct"},
    }};
};
template <>
struct EnumInfo<TipGuideType> {
    static constexpr std::string_view typeName = "TipGuideType";
    static constexpr std::array<std::pair<TipGuideType, std::string_view>, 8> entries{{
        {TipGuideType::Upgrade, "Upgrade"},
        {TipGuideType::Research, "Research"},
        {TipGuideType::Achievement, "Achievement"},
        {TipGuideType::Mission, "Mission"},
        {TipGuideType::Farm, "Farm"},
        {TipGuideType::Shop, "Shop"},
        {TipGuideType::GoldItem, "GoldItem"},
        {TipGuideType::Spin, "Spin"},
    }};
};
template <>
struct EnumInfo<TipGuildShowType> {
    static constexpr std::string_view typeName = "TipGuildShowType";
    // The spelling "Sigle" has to stay the same as in the table cells, because a cell holding
    // "Single" would not match and would log the enum error.
    static constexpr std::array<std::pair<TipGuildShowType, std::string_view>, 2> entries{{
        {TipGuildShowType::Sigle, "Sigle"},
        {TipGuildShowType::Random, "Random"},
    }};
};
template <>
struct EnumInfo<AchievementType> {
    static constexpr std::string_view typeName = "AchievementType";
    static constexpr std::array<std::pair<AchievementType, std::string_view>, 1> entries{
        {{AchievementType::Product, "Product"}}};
};
template <>
struct EnumInfo<TaskType> {
    static constexpr std::string_view typeName = "TaskType";
    static constexpr std::array<std::pair<TaskType, std::string_view>, 6> entries{{
        {TaskType::Nothing, "Nothing"},
        {TaskType::SignInDay, "SignInDay"},
        {TaskType::GradeNum, "GradeNum"},
        {TaskType::BestScore, "BestScore"},
        {TaskType::GameTimes, "GameTimes"},
        {TaskType::ReliveTimes, "ReliveTimes"},
    }};
};

// ---------------------------------------------------------------- conversions

namespace enum_detail {
// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths are required first, which rules out prefixes such as "Boost_x1" for
    // "Boost_x10" and keeps b[i] in range.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace enum_detail

// Gives code that knows only the type E, such as RefBase::GetEnum, a printable name for it.
template <class E>
constexpr std::string_view EnumTypeName() {
    return EnumInfo<E>::typeName;
}

// The value's name ("Boost_x2"), or its decimal number when it has none.
template <class E>
std::string EnumName(E value) {
    // The first match wins, so if two entries ever shared a value, the one listed earlier would
    // supply the name.
    for (const auto& [v, name] : EnumInfo<E>::entries)
        if (v == value) return std::string(name);
    // An enum class does not convert to a number by itself, hence the cast. A MissionType holding
    // 4 has no entry and gives "4".
    return std::to_string(static_cast<int64_t>(value));
}

// The value named `text`, ignoring letter case. False (and `out` untouched) for
// any other text, numbers included.
template <class E>
bool TryParseEnum(std::string_view text, E& out) {
    // The text is compared whole and not trimmed, so " Crane" with a leading space does not match.
    for (const auto& [v, name] : EnumInfo<E>::entries)
        if (enum_detail::EqualsIgnoreCase(name, text)) {
            out = v;
            return true;
        }
    // Empty text ends here too, because each listed name has at least one character.
    return false;
}

// Tells whether a value, for instance one cast from a number, is in the list: for MissionType, 100
// is named and 4 is not. An enum class can hold any number of its underlying type, so the cast
// itself checks nothing.
template <class E>
constexpr bool IsNamedEnumValue(E value) {
    for (const auto& [v, name] : EnumInfo<E>::entries)
        if (v == value) return true;
    return false;
}
