#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/analytics/Analytics.h"
#include "core/FakeSdks.h"
#include "platform/time/Clock.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/Sdks.h"
#include "support/EngineFixture.h"

namespace quillon::testing {

// A fresh engine, hub, preferences store and clock per test, with fake outside SDKs in place.
class AnalyticsFixture : public EngineFixture {
protected:
    AnalyticsFixture() {
        Analytics::ResetState();
        platform::MainThreadDispatcher::Main().Drain();
        platform::Sdks::SetAttribution(attribution_);
        platform::Sdks::SetEventAnalytics(eventAnalytics_);
        platform::Sdks::SetServiceAnalytics(service_);
        sent_ = Analytics::ThirdPartyEventRegistered().Subscribe(
            [this](const Analytics::EventData& data) { SentNames.push_back(data.Name); });
    }
    ~AnalyticsFixture() override {
        sent_->Dispose();
        platform::MainThreadDispatcher::Main().Drain();
        platform::Sdks::ResetToStandIns();
        Analytics::ResetState();
    }

    // Adds a behaviour to a fresh active object (its Awake runs at once).
    template <class T>
    T* Add(const std::string& name = "Analytics") {
        return platform::GameObject::Create(name)->AddComponent<T>();
    }

    std::shared_ptr<FakeAttributionSdk> attribution_ = std::make_shared<FakeAttributionSdk>();
    std::shared_ptr<FakeEventAnalyticsSdk> eventAnalytics_ = std::make_shared<FakeEventAnalyticsSdk>();
    std::shared_ptr<FakeServiceAnalytics> service_ = std::make_shared<FakeServiceAnalytics>();
    platform::ScopedPreferencesStore prefs_;
    platform::ScopedManualClock clock_{platform::DateTime(2026, 1, 1, platform::DateTimeKind::Utc)};
    // Names of every outside event the hub raised.
    std::vector<std::string> SentNames;

private:
    platform::DisposablePtr sent_;
};

}  // namespace quillon::testing
