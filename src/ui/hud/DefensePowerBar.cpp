/*
 * Turns the gap between player and barracks progression into a stolen share, then shows it as a
 * bar and a percentage. Start draws once and subscribes to upgrades, and both paths go through
 * UpdateBar.
 */
#include "ui/hud/DefensePowerBar.h"

#include <algorithm>

#include "core/session/GameManager.h"
#include "platform/text/TextFormat.h"
#include "raids/opponents/BotGeneration.h"

namespace quillon {

void DefensePowerBar::Reflect(platform::Reflection<DefensePowerBar>& r) {
    r.Field("Progress", &DefensePowerBar::Progress)
        .Field("StolenPercentageAverage", &DefensePowerBar::StolenPercentageAverage)
        .Field("BotGenerator", &DefensePowerBar::BotGenerator)
        .Field("AttackedDirector", &DefensePowerBar::AttackedDirector);
}

float DefensePowerBar::StolenShare(float difference) { return std::clamp((difference + 0.2f) * 2.0f, 0.0f, 1.0f); }

std::string DefensePowerBar::StolenText(float share) { return platform::Format("{0:###}", share * 100.0f) + "%"; }

void DefensePowerBar::Start() {
    UpdateBar();
    if (GameManager* manager = GameManager::Instance()) {
        Disposables().Add(manager->OnUpgrade.Subscribe([this] { UpdateBar(); }));
    }
}

void DefensePowerBar::UpdateBar() {
    const BotGeneration* generator = BotGenerator.Get();
    if (!generator) return;
    const float share = StolenShare(generator->PlayerProgressionDifferenceFromBarrackProgression());
    // The bar runs opposite to the label: a share of 0.6 fills it to 0.4 beside "60%".
    if (platform::Slider* bar = Progress.Get()) bar->SetValue(1.0f - share);
    if (platform::TextLabel* label = StolenPercentageAverage.Get()) {
        label->SetText(StolenText(share));
    }
}

}  // namespace quillon
