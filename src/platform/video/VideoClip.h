#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Asset.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A video asset reduced to its name, source file and length; no frames are decoded. Content
// keeps clips in assets/VideoClips/: {"type": "VideoClip", "OriginalPath": "Videos/intro.mp4",
// "Length": 12.5}.
struct VideoClip : public Asset {
    QUILLON_ASSET(VideoClip)

public:
    static constexpr std::string_view CONTENT_FOLDER = "VideoClips";
    static void Reflect(Reflection<VideoClip>& r);

    std::string OriginalPath;
    double Length = 0.0;  // seconds; 0 or less reads as VideoPlayer::DEFAULT_LENGTH

    static std::shared_ptr<VideoClip> Create(std::string name, double length, std::string path = {}) {
        auto clip = std::make_shared<VideoClip>();
        clip->SetName(std::move(name));
        clip->Length = length;
        clip->OriginalPath = std::move(path);
        return clip;
    }
};

}  // namespace quillon::platform
