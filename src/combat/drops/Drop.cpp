/*
 * Runs a pickup from its appearance to its removal. Start launches Fade, which waits, dims and
 * expires the drop, while a contact can call Take and end that routine early. The flags taken_ and
 * expired_ decide which of the two outcomes wins.
 */
#include "combat/drops/Drop.h"

#include "combat/drops/DropHandler.h"
#include "platform/content/Reflection.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/RenderingTweens.h"

namespace quillon {

void Drop::Reflect(platform::Reflection<Drop>& r) {
    r.Field("DropIdentifier", &Drop::DropIdentifier)
        .Field("MaxValue", &Drop::MaxValue)
        .Field("MinValue", &Drop::MinValue)
        .Field("Lifetime", &Drop::Lifetime)
        .Field("Renderers", &Drop::Renderers)
        .Field("Light", &Drop::Light)
        .Field("VFXTakePrefab", &Drop::VFXTakePrefab)
        .Field("Offset", &Drop::Offset)
        .Field("EffectOffest", &Drop::EffectOffest)
        .Field("OnDropTaken", &Drop::OnDropTaken)
        .Field("OnDropNotTaken", &Drop::OnDropNotTaken);
}

void Drop::Start() {
    platform::Transform* t = GetTransform();
    // The rotation turns Offset into the drop's own axes, so it follows the way the object faces.
    t->SetPosition(t->Position() + t->Rotation() * Offset);
    fade_ = StartRoutine(Fade());
}

platform::Routine Drop::Fade() {
    // With the default Lifetime of 8 s, the fade begins at 6.4 s and takes the remaining 1.6 s.
    co_await platform::WaitForSeconds(0.8f * Lifetime);
    const float fadeTime = 0.2f * Lifetime;
    for (auto& renderer : Renderers) {
        if (renderer) platform::DOFloat(renderer->GetMaterial(), 0.5f, "_EmissionPower", fadeTime);
    }
    if (Light) platform::DOIntensity(Light.Get(), 0.0f, fadeTime);
    co_await platform::WaitForSeconds(fadeTime);
    // Set before the event, so a listener that calls Take is already refused.
    expired_ = true;
    OnDropNotTaken.Invoke();
    platform::Object::Destroy(GetGameObject(), REMOVE_DELAY_SECONDS);
}

void Drop::OnTriggerEnter(platform::Collider& other) {
    if (other.GetGameObject()->CompareTag(RECEIVER_TAG)) Take(*other.GetGameObject());
}

bool Drop::Take(platform::GameObject& receiver) {
    if (!CanBeTaken()) return false;
    // Marked before the handler and listeners run, so a further contact cannot hand out the value
    // again.
    taken_ = true;
    // Otherwise Fade would go on and raise OnDropNotTaken for a taken drop.
    if (fade_) StopRoutine(fade_);
    fade_ = {};
    // Rolled once, so the handler and the OnDropTaken listeners get the same amount.
    const DropArgs args{DropIdentifier, platform::Random::Range(MinValue, MaxValue)};
    if (auto* handler = receiver.GetComponent<DropHandler>()) handler->HandleDrop(args);
    OnDropTaken.Invoke(args);
    if (VFXTakePrefab) platform::Instantiate(*VFXTakePrefab, GetTransform()->Position() + EffectOffest, platform::Quaternion(1, 0, 0, 0));
    if (Light) platform::DOIntensity(Light.Get(), 0.2f, REMOVE_DELAY_SECONDS);
    platform::Object::Destroy(GetGameObject(), REMOVE_DELAY_SECONDS);
    return true;
}

}  // namespace quillon
