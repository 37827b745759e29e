#pragma once

#include "platform/object/Behaviour.h"

namespace quillon::platform {

class Engine;

// The ears of the scene (a component on the camera) and the world-wide listener settings: a
// master volume and a pause that holds every source not set to ignore it. The settings belong
// to the running engine.
class AudioListener : public Behaviour {
    QUILLON_COMPONENT(AudioListener)

public:
    // 0 to 1.
    static float Volume();
    static void SetVolume(float volume);
    static bool IsPaused();
    static void SetPaused(bool paused);
};

// Per-engine storage of the listener settings.
struct AudioListenerSettings {
    explicit AudioListenerSettings(Engine& engine) { (void)engine; }
    float Volume = 1.0f;
    bool Paused = false;
};

}  // namespace quillon::platform
