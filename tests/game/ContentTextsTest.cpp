#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "game/data/RefDataMgr.h"
#include "game/data/RefLanguage.h"
#include "support/TestEnv.h"

namespace {

class ContentTextsTest : public FreshProcess {};

// Every label authored in an interface template is a language key: the label
// translates itself from it, so a missing key would show English to everyone.
// Numbers and language names (shown as written) are the exceptions.
TEST_F(ContentTextsTest, EveryAuthoredLabelIsALanguageKey) {
    RefDataMgr::LoadAllNow();
    const auto uiDir = engine::Resources::Root() / "ui";
    int labels = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(uiDir)) {
        if (entry.path().extension() != ".json") continue;
        auto text = engine::ReadFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        auto json = nlohmann::json::parse(*text, nullptr, false, true);
        ASSERT_FALSE(json.is_discarded()) << entry.path();
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            for (const auto& c : node.value("components", nlohmann::json::array())) {
                if (c.value("type", "") != "Text" || !c.contains("text")) continue;
                const std::string label = c["text"].get<std::string>();
                if (label.empty() || label.find_first_not_of("0123456789.") == std::string::npos) continue;
                if (label == "English") continue;  // the template of a language button, replaced at run time
                ++labels;
                EXPECT_NE(RefLanguage::cacheMap.Find(label), nullptr)
                    << entry.path().filename() << ": \"" << label << "\" is not in language.txt";
            }
            for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
        };
        walk(json);
    }
    EXPECT_GT(labels, 3);
}

}  // namespace
