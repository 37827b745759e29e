/*
 * Writes the remaining battle time into a label each time the component is enabled; it does not
 * count down afterwards.
 */
#include "ui/raid/TimeLeftText.h"

#include "platform/text/TextFormat.h"
#include "raids/battle/BattleManager.h"

namespace quillon {

void TimeLeftText::Reflect(platform::Reflection<TimeLeftText>& r) { r.Field("_text", &TimeLeftText::_text); }

std::string TimeLeftText::Text(float secondsLeft) { return platform::ToString(secondsLeft, "#") + " SECONDS TO GO!"; }

void TimeLeftText::OnEnable() {
    platform::TextLabel* label = _text.Get();
    const BattleManager* raids = BattleManager::ExistingInstance();
    // Without a label or an existing BattleManager the text stays as it was.
    if (label && raids) label->SetText(Text(raids->BattleTimeLeft()));
}

}  // namespace quillon
