#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quillon {

// A named moment of the game on the internal event bus ("Base_Load", "Battle_Start", ...).
// Two events are equal when their headers are.
struct AnalyticEvent {
    std::string Header;

    friend bool operator==(const AnalyticEvent& a, const AnalyticEvent& b) { return a.Header == b.Header; }
};

}  // namespace quillon

template <>
struct std::hash<quillon::AnalyticEvent> {
    std::size_t operator()(const quillon::AnalyticEvent& e) const noexcept { return std::hash<std::string>()(e.Header); }
};
