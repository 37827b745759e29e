#pragma once

#include "platform/app/Application.h"

namespace quillon {

namespace detail {
struct PlatformFlags {
    bool android = false;
    bool ios = false;
    bool mobile = false;
    bool standalone = true;
};
}  // namespace detail

// Which platform the game runs on. Callers read the flags as fixed values
// (`if (CrossPlatform::IsMobile)`). The desktop build is standalone. Registering the game types
// takes the flags from the application's platform (FollowApplication), so the game and the engine
// agree on whether this is a phone; tests switch to the phone build's flags (Android, mobile, not
// standalone) with SetMobile. Main thread only; set before the scene starts.
class CrossPlatform {
    using Flags = detail::PlatformFlags;
    static inline Flags flags_{};

public:
    CrossPlatform() = delete;

    static inline const bool& IsAndroid = flags_.android;
    static inline const bool& IsIOS = flags_.ios;
    static inline const bool& IsMobile = flags_.mobile;
    static inline const bool& IsStandalone = flags_.standalone;

    // true: the phone build (true, false, true, false); false: the desktop build (false, false, false, true).
    static void SetMobile(bool mobile) {
        flags_.android = mobile;
        flags_.ios = false;
        flags_.mobile = mobile;
        flags_.standalone = !mobile;
    }

    // The flags of the platform the application reports: Android and iOS their own flag and
    // mobile; another platform that the runner marks as mobile plays as the phone build; anything
    // else is the desktop build.
    static void FollowApplication() {
        using platform::Application;
        using platform::RuntimePlatform;
        const RuntimePlatform platform = Application::Platform();
        if (platform == RuntimePlatform::IOS) {
            flags_ = Flags{.android = false, .ios = true, .mobile = true, .standalone = false};
            return;
        }
        SetMobile(platform == RuntimePlatform::Android || Application::IsMobilePlatform());
    }

    // Plays as a phone (or desktop) for its lifetime and restores the flags after.
    class ScopedMobile {
    public:
        explicit ScopedMobile(bool mobile = true) : saved_(flags_) { SetMobile(mobile); }
        ~ScopedMobile() { flags_ = saved_; }
        ScopedMobile(const ScopedMobile&) = delete;
        ScopedMobile& operator=(const ScopedMobile&) = delete;

    private:
        Flags saved_;
    };
};

}  // namespace quillon
