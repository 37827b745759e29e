#pragma once

#include <fmt/format.h>

#include <vector>

#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace quillon::platform {

// One source of a constraint: a transform and how much it counts.
struct ConstraintSource {
    Ref<Transform> SourceTransform;
    float Weight = 1.0f;
};

// Which axes a constraint drives (the others keep the object's own value).
enum class Axis : unsigned { None = 0, X = 1, Y = 2, Z = 4, All = 7 };
constexpr Axis operator|(Axis a, Axis b) { return static_cast<Axis>(static_cast<unsigned>(a) | static_cast<unsigned>(b)); }
constexpr bool HasAxis(Axis set, Axis one) { return (static_cast<unsigned>(set) & static_cast<unsigned>(one)) != 0; }

// The source list every constraint keeps. Indices out of range are logged and ignored.
class ConstraintSourceList {
public:
    int Add(ConstraintSource source) {
        sources_.push_back(std::move(source));
        return static_cast<int>(sources_.size()) - 1;
    }
    void Remove(int index, const char* owner) {
        if (!Check(index, owner, "RemoveSource")) return;
        sources_.erase(sources_.begin() + index);
    }
    ConstraintSource Get(int index, const char* owner) const {
        if (!Check(index, owner, "GetSource")) return {};
        return sources_[static_cast<std::size_t>(index)];
    }
    void Set(int index, ConstraintSource source, const char* owner) {
        if (!Check(index, owner, "SetSource")) return;
        sources_[static_cast<std::size_t>(index)] = std::move(source);
    }
    int Count() const { return static_cast<int>(sources_.size()); }
    const std::vector<ConstraintSource>& All() const { return sources_; }
    void Assign(std::vector<ConstraintSource> sources) { sources_ = std::move(sources); }

private:
    bool Check(int index, const char* owner, const char* call) const {
        if (index >= 0 && index < Count()) return true;
        Log::Error(fmt::format("{}.{}: index {} is out of range (sources: {})", owner, call, index, Count()));
        return false;
    }
    std::vector<ConstraintSource> sources_;
};

}  // namespace quillon::platform
