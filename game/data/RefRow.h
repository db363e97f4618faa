#pragma once
// RefRow<T, K>: what every reference row type shares — its table (cacheMap),
// keyed by K in load order, and the lookup GetRef that logs a missing key.
//
//   class RefFloor : public RefRow<RefFloor> {
//   public:
//       static constexpr std::string_view TYPE_NAME = "RefFloor";   // asset "floor"
//       ...
//   };
//   const RefFloor* row = RefFloor::GetRef(12);   // nullptr + "error RefFloor key:12" when absent
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "game/data/RefBase.h"
#include "game/data/RefCacheMap.h"

template <class T, class K = int>
class RefRow : public RefBase {
public:
    using KeyType = K;

    static inline RefCacheMap<K, T> cacheMap;

    // The row under `key`; nullptr after logging "error <type> key:<key>" when absent.
    static const T* GetRef(const K& key) {
        if (const T* row = cacheMap.Find(key)) return row;
        engine::Log::Error("error " + std::string(T::TYPE_NAME) + " key:" + KeyText(key));
        return nullptr;
    }

    // The row held by one entry of cacheMap (the map owns its rows).
    static const T* Row(const std::unique_ptr<T>& row) { return row.get(); }

    // Asset name of the table: the type name without "Ref", in lower case ("RefCEOSkill" -> "ceoskill").
    static std::string TableName() {
        std::string name(T::TYPE_NAME.substr(T::TYPE_NAME.size() >= 3 ? 3 : 0));
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return name;
    }

    std::string_view TypeName() const override { return T::TYPE_NAME; }

private:
    static std::string KeyText(const K& key) {
        if constexpr (std::is_same_v<K, std::string>)
            return key;
        else if constexpr (std::is_enum_v<K>)
            return EnumName(key);
        else
            return std::to_string(key);
    }
};
