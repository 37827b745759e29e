/*
 * Keeps the listener settings on the current engine; with no engine, reads give full volume and
 * not paused, and writes are dropped.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/loop/Engine.h"

namespace quillon::platform {
namespace {

AudioListenerSettings* Settings() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<AudioListenerSettings>() : nullptr;
}

}  // namespace

float AudioListener::Volume() {
    auto* s = Settings();
    return s ? s->Volume : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    // Out-of-range input is pulled in before storing: 1.5 becomes 1.
    if (auto* s = Settings()) s->Volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::IsPaused() {
    auto* s = Settings();
    return s && s->Paused;
}

void AudioListener::SetPaused(bool paused) {
    if (auto* s = Settings()) s->Paused = paused;
}

}  // namespace quillon::platform
