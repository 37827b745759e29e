/*
 * Shows a line of text by activating its own object; that activation runs OnEnable, which starts
 * the timed routine that deactivates the object again.
 */
#include "combat/hud/TextPrompt.h"

#include "combat/enemies/Enemy.h"
#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"

namespace quillon {

void TextPrompt::OnEnable() { StartRoutine(HideLater()); }

platform::Routine TextPrompt::HideLater() {
    // ShowTime is read as the wait begins, so a later change leaves this wait alone.
    co_await platform::WaitForSeconds(ShowTime);
    Disable();
}

void TextPrompt::ShowElite(Enemy* enemy) {
    if (!enemy) return;
    if (Text) Text->SetText(enemy->EliteName + ELITE_SUFFIX);
    GetGameObject()->SetActive(true);
}

void TextPrompt::Disable() { GetGameObject()->SetActive(false); }

void TextPrompt::Reflect(platform::Reflection<TextPrompt>& r) {
    r.Field("Text", &TextPrompt::Text).Field("ShowTime", &TextPrompt::ShowTime).Method("Disable", &TextPrompt::Disable);
}

}  // namespace quillon
