#pragma once

namespace quillon::platform {

// The value of a stream that only signals ("something happened", a click, a tick).
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
    static constexpr Unit Default() { return Unit{}; }
};

}  // namespace quillon::platform
