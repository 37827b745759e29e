#pragma once

#include <filesystem>
#include <string>

#include "platform/content/EngineTypes.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/object/Transform.h"
#include "support/EngineFixture.h"

namespace quillon::testing {

// A world whose content is the engine's authoring fixtures (tests/platform/content/fixtures/engine),
// with every engine type registered. Copies are made of the templates, so that what is read
// back has gone through loading and copying.
class EngineContentFixture : public EngineFixture {
protected:
    void SetUp() override {
        platform::RegisterEngineTypes();
        platform::Resources::SetContentRoot(Root());
    }
    void TearDown() override { platform::Resources::SetContentRoot(QUILLON_CONTENT_DIR); }

    static std::filesystem::path Root() {
        return std::filesystem::path(__FILE__).parent_path().parent_path() / "platform" / "content" / "fixtures" /
               "engine";
    }

    // A copy of the template at `path`; null (with a failure) when it does not load.
    platform::GameObject* Copy(const std::string& path) {
        const auto* tpl = platform::Resources::Load<platform::Template>(path);
        EXPECT_NE(tpl, nullptr) << path << ": " << LogText();
        return tpl ? platform::Instantiate(*tpl) : nullptr;
    }

    std::string LogText() {
        std::string text;
        for (const auto& e : Logs().Entries()) text += e.message + "\n";
        return text;
    }

    // The T on `root` or on its descendant at `child` ("A/B").
    template <class T>
    static T* Get(platform::GameObject* root, const std::string& child = {}) {
        if (!root) return nullptr;
        platform::GameObject* go = root;
        if (!child.empty()) {
            platform::Transform* t = root->GetTransform()->Find(child);
            if (!t) return nullptr;
            go = t->GetGameObject();
        }
        return go->GetComponent<T>();
    }
};

}  // namespace quillon::testing
