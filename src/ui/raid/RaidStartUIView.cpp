/*
 * Fills the card shown before a raid and tracks whether its appearance tween has finished. Awake
 * finds the tween and sets the appeared_ flag, either at once or from the completion callback, and
 * AppearanceDone reports that flag. Initialize is independent of it: it writes the opponent and
 * arena widgets and then creates one loot bar per resource.
 */
#include "ui/raid/RaidStartUIView.h"

#include "core/model/Arena.h"
#include "core/model/GameState.h"
#include "platform/tween/DOTweenAnimation.h"
#include "ui/raid/ArenaView.h"
#include "ui/widgets/IconSprite.h"
#include "ui/widgets/ResourceBarView.h"

namespace quillon {

void RaidStartUIView::Reflect(platform::Reflection<RaidStartUIView>& r) {
    r.Field("PlayerName", &RaidStartUIView::PlayerName)
        .Field("PlayerLevel", &RaidStartUIView::PlayerLevel)
        .Field("PlayerLevelLabel", &RaidStartUIView::PlayerLevelLabel)
        .Field("_arenaView", &RaidStartUIView::_arenaView)
        .Field("PlayerIcon", &RaidStartUIView::PlayerIcon)
        .Field("ResourceBarPrefab", &RaidStartUIView::ResourceBarPrefab)
        .Field("ContentRef", &RaidStartUIView::ContentRef);
}

void RaidStartUIView::Awake() {
    auto* appearance = GetGameObject()->GetComponentInChildren<platform::DOTweenAnimation>(true);
    if (!appearance) {
        appeared_ = true;
        return;
    }
    // The callback can run much later, so it holds a Ref and checks it on each call instead of
    // using a raw this pointer.
    platform::Ref<RaidStartUIView> self(this);
    Disposables().Add(appearance->OnComplete.Subscribe([self] {
        if (RaidStartUIView* view = self.Get()) view->appeared_ = true;
    }));
}

void RaidStartUIView::Initialize(const std::string& botName, int botLevel, Difficulty /*diff*/, const std::string& sprite,
                                 std::span<const ResourceAmountTuple> resources) {
    if (platform::TextLabel* name = PlayerName.Get()) name->SetText(botName);
    if (platform::TextLabel* level = PlayerLevel.Get()) level->SetText(std::to_string(botLevel));
    if (ArenaView* arena = _arenaView.Get()) {
        if (Arena* current = GameState::CurrentArena()) arena->Populate(*current, GameState::GetPlayerResourceAmount("mmr"));
    }
    if (platform::Image* icon = PlayerIcon.Get()) {
        platform::SpritePtr picture = IconSprite(sprite);
        // Without a picture the image is disabled and its old sprite stays assigned.
        icon->SetEnabled(picture != nullptr);
        if (picture) icon->Sprite = picture;
    }
    const ResourceBarView* bar = ResourceBarPrefab ? ResourceBarPrefab->GetComponent<ResourceBarView>() : nullptr;
    // The bars come last because this return ends the method when the template is unset or has no
    // ResourceBarView.
    if (!bar) return;
    for (const ResourceAmountTuple& resource : resources) {
        if (ResourceBarView* made = platform::Instantiate(*bar, ContentRef.Get())) {
            // The cast drops the fraction, so an amount of 12.9 is shown from 12.
            made->Initialize(resource.Resource, static_cast<int>(resource.Amount));
        }
    }
}

}  // namespace quillon
