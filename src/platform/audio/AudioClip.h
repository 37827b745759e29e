#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Asset.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A sound asset reduced to its name and length; no samples are loaded. Content keeps clips in
// assets/AudioClips/: {"type": "AudioClip", "Length": 1.2, "File": "Sounds/hit.ogg"} (the sound
// file is optional; the front end plays it when there is one).
struct AudioClip : public Asset {
    QUILLON_ASSET(AudioClip)

public:
    static constexpr std::string_view CONTENT_FOLDER = "AudioClips";
    static void Reflect(Reflection<AudioClip>& r);

    float Length = 0.0f;  // seconds at pitch 1
    std::string File;     // under the content folder; empty: no sound file

    static std::shared_ptr<AudioClip> Create(std::string name, float length) {
        auto clip = std::make_shared<AudioClip>();
        clip->SetName(std::move(name));
        clip->Length = length;
        return clip;
    }
};

}  // namespace quillon::platform
