// The JSON save records on any text: the text is the "JsonSave" entry of the
// preference store, JsonDic reads it, and every record it holds is applied to
// a floor record and to a record with a field of every kind a record may
// have; then everything is saved and read again.
// Properties: an unreadable entry is kept aside untouched; records read back
// what they wrote.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/economy/FloorInfoSaveData.h"
#include "game/save/JsonDic.h"
#include "game/save/LocalSave.h"

namespace {

enum class Kind : int32_t { None = 0, One = 1, Two = 2 };

// A field of every type ApplyField reads.
class EveryField : public BaseSaveData {
public:
    bool flag = false;
    Kind kind = Kind::None;
    int32_t count = 0;
    int64_t stamp = 0;
    uint32_t mask = 0;
    float rate = 0;
    double amount = 0;
    std::string text;

    void ApplySaveData(const nlohmann::json& d) override {
        ApplyField(d, "flag", flag);
        ApplyField(d, "kind", kind);
        ApplyField(d, "count", count);
        ApplyField(d, "stamp", stamp);
        ApplyField(d, "mask", mask);
        ApplyField(d, "rate", rate);
        ApplyField(d, "amount", amount);
        ApplyField(d, "text", text);
    }
    nlohmann::json ToJson() const override {
        return {{"flag", flag}, {"kind", kind}, {"count", count},   {"stamp", stamp},
                {"mask", mask}, {"rate", rate}, {"amount", amount}, {"text", text}};
    }
};

constexpr const char* kPrefix = "SaveIndex_0_";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    engine::Prefs::Set(std::make_unique<engine::MemoryPreferenceStore>());
    JsonDic::Dic().Clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    LocalSave::SetString(JsonDic::SAVE_KEY, input);
    JsonDic::Load();
    if (LocalSave::HasKey(JsonDic::UNREADABLE_KEY)) {
        fuzz::Check(LocalSave::GetString(JsonDic::UNREADABLE_KEY) == input,
                    "the unreadable text was not kept as it was");
        fuzz::Check(JsonDic::Dic().Count() == 0, "an unreadable entry left records behind");
    }

    // Every stored record, applied as the game applies it (through its save key).
    const std::vector<std::string> keys = JsonDic::Dic().Keys();
    std::vector<std::unique_ptr<BaseSaveData>> records;
    for (const std::string& key : keys) {
        const std::string name = key.rfind(kPrefix, 0) == 0 ? key.substr(std::string(kPrefix).size()) : key;
        auto floor = std::make_unique<FloorInfoSaveData>();
        auto every = std::make_unique<EveryField>();
        floor->saveKey = name;
        every->saveKey = name;
        floor->Load(0);
        every->Load(0);
        fuzz::Check(floor->ContainerCount >= 0, "a floor record with a negative stack");
        // Saved under keys of their own below.
        floor->saveKey = "floor:" + name;
        every->saveKey = "every:" + name;
        records.push_back(std::move(floor));
        records.push_back(std::move(every));
    }

    // Saved and read again: each record reads back what it wrote.
    JsonDic::Dic().Clear();
    std::vector<std::string> written;
    for (const auto& record : records) {
        record->Save(0);
        written.push_back(record->ToJson().dump());
    }
    JsonDic::Save();
    JsonDic::Dic().Clear();
    JsonDic::Load();
    for (size_t i = 0; i < records.size(); ++i) {
        std::unique_ptr<BaseSaveData> again;
        if (i % 2 == 0)
            again = std::make_unique<FloorInfoSaveData>();
        else
            again = std::make_unique<EveryField>();
        again->saveKey = records[i]->saveKey;
        again->Load(0);
        fuzz::Check(again->ToJson().dump() == written[i], "a record read back other values than it wrote");
    }
    JsonDic::Dic().Clear();
    return 0;
}
