#pragma once

#include <memory>
#include <string>

namespace quillon::platform {

// A sound asset reduced to its name and length; no samples are loaded.
struct AudioClip {
    std::string Name;
    float Length = 0.0f;  // seconds at pitch 1

    static std::shared_ptr<AudioClip> Create(std::string name, float length) {
        auto clip = std::make_shared<AudioClip>();
        clip->Name = std::move(name);
        clip->Length = length;
        return clip;
    }
};

}  // namespace quillon::platform
