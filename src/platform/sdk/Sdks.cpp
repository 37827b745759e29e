#include "platform/sdk/Sdks.h"

#include "platform/loop/Engine.h"
#include "platform/sdk/MainThreadDispatcher.h"

namespace quillon::platform {
namespace {

struct Registry {
    std::shared_ptr<IAttributionSdk> Attribution = std::make_shared<LocalAttributionSdk>();
    std::shared_ptr<IEventAnalyticsSdk> EventAnalytics = std::make_shared<LocalEventAnalyticsSdk>();
    std::shared_ptr<ISocialSdk> Social = std::make_shared<LocalSocialSdk>();
    std::shared_ptr<IServiceAnalytics> ServiceAnalytics = std::make_shared<LocalServiceAnalytics>();
    std::shared_ptr<IPublisherSdk> Publisher = std::make_shared<LocalPublisherSdk>();
};

// Built on the first call, so it is ready even for code that runs during another file's static
// initialisation.
Registry& State() {
    static Registry registry;
    return registry;
}

// StandIn cannot be deduced from the arguments, so callers name both types. Listeners added to the
// old SDK are not carried over to the new one.
template <class Interface, class StandIn>
void Replace(std::shared_ptr<Interface>& slot, std::shared_ptr<Interface> sdk) {
    slot = sdk ? std::move(sdk) : std::make_shared<StandIn>();
}

// The SDKs plug into every engine's frame, first in the PreUpdate phase (after input): callbacks
// posted from other threads come back to the main thread, then the frame's unscaled seconds
// reach the SDKs.
[[maybe_unused]] const bool g_frameHookRegistered = [] {
    Engine::RegisterModule([](Engine& engine) {
        // The hook holds a reference, so it must not run once this engine is gone.
        engine.AddPhaseHook(EnginePhase::PreUpdate, [&engine] {
            MainThreadDispatcher::Main().Drain();
            Sdks::Tick(engine.GetTimeState().UnscaledDeltaTime);
        });
    });
    return true;
}();

}  // namespace

std::shared_ptr<IAttributionSdk> Sdks::Attribution() { return State().Attribution; }
std::shared_ptr<IEventAnalyticsSdk> Sdks::EventAnalytics() { return State().EventAnalytics; }
std::shared_ptr<ISocialSdk> Sdks::Social() { return State().Social; }
std::shared_ptr<IServiceAnalytics> Sdks::ServiceAnalytics() { return State().ServiceAnalytics; }
std::shared_ptr<IPublisherSdk> Sdks::Publisher() { return State().Publisher; }

void Sdks::SetAttribution(std::shared_ptr<IAttributionSdk> sdk) {
    Replace<IAttributionSdk, LocalAttributionSdk>(State().Attribution, std::move(sdk));
}
void Sdks::SetEventAnalytics(std::shared_ptr<IEventAnalyticsSdk> sdk) {
    Replace<IEventAnalyticsSdk, LocalEventAnalyticsSdk>(State().EventAnalytics, std::move(sdk));
}
void Sdks::SetSocial(std::shared_ptr<ISocialSdk> sdk) { Replace<ISocialSdk, LocalSocialSdk>(State().Social, std::move(sdk)); }
void Sdks::SetServiceAnalytics(std::shared_ptr<IServiceAnalytics> sdk) {
    Replace<IServiceAnalytics, LocalServiceAnalytics>(State().ServiceAnalytics, std::move(sdk));
}
void Sdks::SetPublisher(std::shared_ptr<IPublisherSdk> sdk) {
    Replace<IPublisherSdk, LocalPublisherSdk>(State().Publisher, std::move(sdk));
}

void Sdks::Tick(double unscaledDeltaSeconds) {
    auto publisher = State().Publisher;  // keeps it alive if a listener swaps it
    publisher->Tick(unscaledDeltaSeconds);
}

// A caller still holding an old pointer keeps that SDK alive, but it is no longer the one that
// Tick reaches.
void Sdks::ResetToStandIns() { State() = Registry{}; }

}  // namespace quillon::platform
