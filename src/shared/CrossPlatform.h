#pragma once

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
// (`if (CrossPlatform::IsMobile)`). The desktop build is standalone; the runner's mobile flag and
// tests switch to the phone build's flags (Android, mobile, not standalone) with SetMobile.
// Main thread only; set before the scene starts.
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
