#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillon::testing {

// The calls a test expects, in order ("Zone.Enter(Mover)", "selected 2").
using Calls = std::vector<std::string>;

// Notes calls as texts in the order they happen, for a test to compare with what it expects:
// Take hands over everything noted since the last Take and starts afresh.
class CallRecorder {
public:
    void Note(std::string call) { calls_.push_back(std::move(call)); }
    Calls Take() { return std::exchange(calls_, {}); }
    const Calls& Noted() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    Calls calls_;
};

}  // namespace quillon::testing
