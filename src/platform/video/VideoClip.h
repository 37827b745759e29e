#pragma once

#include <memory>
#include <string>

namespace quillon::platform {

// A video asset reduced to its name, source file and length; no frames are decoded.
struct VideoClip {
    std::string Name;
    std::string OriginalPath;
    double Length = 0.0;  // seconds; 0 or less reads as VideoPlayer::DEFAULT_LENGTH

    static std::shared_ptr<VideoClip> Create(std::string name, double length, std::string path = {}) {
        auto clip = std::make_shared<VideoClip>();
        clip->Name = std::move(name);
        clip->Length = length;
        clip->OriginalPath = std::move(path);
        return clip;
    }
};

}  // namespace quillon::platform
