/*
 * Works out the current value of named mixer parameters and builds the groups and snapshots around
 * them. The authored fields are bound through reflection, and OnEnable turns them into the live
 * lists that the lookups search in order. No per-frame step moves a transition: TransitionTo
 * stores start and end values with a start time, and a read interpolates from the clock. A value
 * held by SetFloat covers that result without stopping it. Groups and snapshots point back at
 * their mixer weakly, so they do not keep it alive.
 */
#include "platform/audio/AudioMixer.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/content/Reflection.h"
#include "platform/content/Resources.h"
#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"

namespace quillon::platform {

void AudioMixerSnapshot::TransitionTo(float timeToReach) {
    auto mixer = mixer_.lock();
    if (!mixer) {
        Log::Error(fmt::format("AudioMixerSnapshot '{}' belongs to no mixer", name_));
        return;
    }
    mixer->TransitionTo(*this, timeToReach);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) { return std::make_shared<AudioMixer>(std::move(name)); }

// The mixer must already be held by a shared pointer when groups or snapshots are added. Otherwise
// the lock gives null, and they are built with an empty link to their mixer.
std::weak_ptr<AudioMixer> AudioMixer::Self() {
    return std::static_pointer_cast<AudioMixer>(weak_from_this().lock());
}

QUILLON_FIELDS_OF(AudioMixer::SnapshotValues, Name, Values)

void AudioMixer::Reflect(Reflection<AudioMixer>& r) {
    r.Field("Groups", &AudioMixer::authoredGroups_)
        .Field("Parameters", &AudioMixer::authoredParameters_)
        .Field("Snapshots", &AudioMixer::authoredSnapshots_);
}

// Parameters must be exposed before snapshots are added, because the first snapshot writes its
// values into the parameters that exist by then. A group path splits at its last slash:
// "Master/Music" becomes the name "Music" under "Master", and AddGroup joins them again.
void AudioMixer::OnEnable() {
    for (const std::string& path : authoredGroups_) {
        const auto slash = path.rfind('/');
        if (slash == std::string::npos) {
            AddGroup(path);
        } else {
            AddGroup(path.substr(slash + 1), std::string_view(path).substr(0, slash));
        }
    }
    for (const auto& [name, value] : authoredParameters_) ExposeParameter(name, value);
    for (const SnapshotValues& s : authoredSnapshots_) AddSnapshot(s.Name, s.Values);
}

// Paths are tried across all groups before names, so a top-level "Music" wins over an earlier
// "Master/Music". Among equal matches the first one added is returned.
std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view pathOrName) const {
    for (const auto& g : groups_) {
        if (g->Path() == pathOrName) return g;
    }
    for (const auto& g : groups_) {
        if (g->Name() == pathOrName) return g;
    }
    return nullptr;
}

void JsonCodec<std::shared_ptr<AudioMixerGroup>>::Write(const std::shared_ptr<AudioMixerGroup>& value, JsonValue& out) {
    auto mixer = value ? value->GetAudioMixer() : nullptr;
    out = mixer ? JsonValue(mixer->Name() + "/" + value->Path()) : JsonValue(nullptr);
}

bool JsonCodec<std::shared_ptr<AudioMixerGroup>>::Read(const JsonValue& in, std::shared_ptr<AudioMixerGroup>& value,
                                                       JsonReader& reader) {
    // Cleared first, so a failed read leaves null and not the previous group.
    value = nullptr;
    if (in.is_null()) return true;
    const std::string text = in.is_string() ? in.get<std::string>() : std::string();
    // Splits at the first slash, since a group path may hold more: "Main/Master/Music" gives the
    // mixer "Main" and the group "Master/Music". A value that is not a string becomes empty text
    // and fails the check below.
    const auto slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) {
        return reader.Fail("expected a mixer group as \"<mixer>/<group>\", like \"Main/Music\"");
    }
    const std::string mixerName = text.substr(0, slash);
    const std::string group = text.substr(slash + 1);
    std::string why;
    const std::string path = Resources::Resolve(mixerName, AudioMixer::CONTENT_FOLDER, &why);
    if (path.empty()) return reader.Fail("no AudioMixer '" + mixerName + "': " + why);
    auto mixer = Resources::LoadShared<AudioMixer>(path);
    if (!mixer) return reader.Fail("the mixer '" + path + "' failed to load");
    value = mixer->FindGroup(group);
    if (!value) return reader.Fail("the mixer '" + mixerName + "' has no group '" + group + "'");
    return true;
}

// With no engine the clock reads 0, so a timed transition begun then stays at its start values.
double AudioMixer::Now() { return Engine::Current() ? Time::RealtimeSinceStartupAsDouble() : 0.0; }

// Exposing a known name again resets its default and its snapshot values in place, so names stay
// unique. A value held by SetFloat stays held.
void AudioMixer::ExposeParameter(std::string name, float defaultValue) {
    if (Parameter* p = Find(name)) {
        p->Default = p->Settled = p->From = p->To = defaultValue;
        return;
    }
    Parameter p;
    p.Name = std::move(name);
    p.Default = p.Settled = p.From = p.To = defaultValue;
    params_.push_back(std::move(p));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::string_view parentPath) {
    // The path is built before the name is moved from. The parent is used as text only and need
    // not exist as a group.
    std::string path = parentPath.empty() ? name : std::string(parentPath) + "/" + name;
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), std::move(path), Self());
    groups_.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::AddSnapshot(std::string name, std::map<std::string, float> values) {
    auto snapshot = std::make_shared<AudioMixerSnapshot>(std::move(name), std::move(values), Self());
    snapshots_.push_back(snapshot);
    // Only the first snapshot takes effect on being added, at once and without a transition.
    // Listed parameters take its value and the others their default; one exposed later starts at
    // its default even if this snapshot lists it.
    if (!current_) {
        current_ = snapshot;
        for (auto& p : params_) {
            auto it = snapshot->Values().find(p.Name);
            p.Settled = p.From = p.To = it != snapshot->Values().end() ? it->second : p.Default;
        }
    }
    return snapshot;
}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
    for (const auto& p : params_) {
        if (p.Name == name) return &p;
    }
    return nullptr;
}

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
    return const_cast<Parameter*>(static_cast<const AudioMixer*>(this)->Find(name));
}

// Fraction of the transition that has passed: started at 10 with length 2, a clock of 10.5 gives
// 0.25. The flag stays set after the end, where the clamp keeps the result at 1.
double AudioMixer::Progress() const {
    if (!transitioning_) return 1.0;
    if (transitionLength_ <= 0.0) return 1.0;
    return std::clamp((Now() - transitionStart_) / transitionLength_, 0.0, 1.0);
}

bool AudioMixer::InTransition() const { return transitioning_ && Progress() < 1.0; }

// A held value comes first, then the settled one, then the blend: From 0 and To -20 at progress
// 0.25 give -5.
float AudioMixer::Current(const Parameter& p) const {
    if (p.Held) return p.HeldValue;
    if (!transitioning_) return p.Settled;
    const double t = Progress();
    return static_cast<float>(p.From + (p.To - p.From) * t);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    Parameter* p = Find(name);
    if (!p) return false;
    p->Held = true;
    p->HeldValue = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* p = Find(name);
    if (!p) return false;
    value = Current(*p);
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    Parameter* p = Find(name);
    if (!p) return false;
    // Only the flag is dropped. Transitions keep updating a held parameter underneath, so its
    // value jumps at once to wherever the snapshots have it by now.
    p->Held = false;
    return true;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& s : snapshots_) {
        if (s->Name() == name) return s;
    }
    return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (const auto& g : groups_) {
        if (subPath.empty() || g->Path().find(subPath) != std::string::npos) out.push_back(g);
    }
    return out;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float timeToReach) {
    if (snapshot.GetAudioMixer().get() != this) {
        Log::Error(fmt::format("AudioMixer '{}': snapshot '{}' belongs to another mixer", Name(), snapshot.Name()));
        return;
    }
    // Start from wherever the values stand now (mid-way through another transition included).
    for (auto& p : params_) {
        // Reads the blend directly and not through Current, so a held value does not leak into the
        // start point. Progress still needs the old start and length here, which is why they are
        // replaced only after this loop.
        const float now = transitioning_ ? static_cast<float>(p.From + (p.To - p.From) * Progress()) : p.Settled;
        auto it = snapshot.Values().find(p.Name);
        p.From = now;
        p.To = it != snapshot.Values().end() ? it->second : p.Default;
        p.Settled = p.To;
    }
    // The shared pointer to keep is found by address. A copy of a snapshot would move the values
    // but leave the current snapshot as it was.
    for (const auto& s : snapshots_) {
        if (s.get() == &snapshot) current_ = s;
    }
    transitioning_ = timeToReach > 0.0f;
    transitionStart_ = Now();
    transitionLength_ = std::max(0.0f, timeToReach);
}

}  // namespace quillon::platform
