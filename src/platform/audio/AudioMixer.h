#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/storage/Json.h"

namespace quillon::platform {

template <class T>
class Reflection;

class AudioMixer;

// A bus of a mixer that sources send to.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::string path, std::weak_ptr<AudioMixer> mixer)
        : name_(std::move(name)), path_(std::move(path)), mixer_(std::move(mixer)) {}
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }  // "Master/Music"
    std::shared_ptr<AudioMixer> GetAudioMixer() const { return mixer_.lock(); }

private:
    std::string name_;
    std::string path_;
    std::weak_ptr<AudioMixer> mixer_;
};

// A stored set of parameter values of one mixer; parameters it does not list keep their defaults.
class AudioMixerSnapshot {
public:
    AudioMixerSnapshot(std::string name, std::map<std::string, float> values, std::weak_ptr<AudioMixer> mixer)
        : name_(std::move(name)), values_(std::move(values)), mixer_(std::move(mixer)) {}
    const std::string& Name() const { return name_; }
    const std::map<std::string, float>& Values() const { return values_; }
    std::shared_ptr<AudioMixer> GetAudioMixer() const { return mixer_.lock(); }
    // Moves the mixer's parameters to this snapshot over `timeToReach` seconds of real time.
    void TransitionTo(float timeToReach);

private:
    std::string name_;
    std::map<std::string, float> values_;
    std::weak_ptr<AudioMixer> mixer_;
};

// A mixer asset: exposed parameters in decibels (or any unit), groups and snapshots. Snapshot
// transitions run on real time, so they go on while the game's time scale is 0. A parameter set
// with SetFloat is held at that value, and snapshots no longer move it, until ClearFloat.
// Content keeps mixers in assets/AudioMixers/: {"type": "AudioMixer",
// "Groups": ["Master", "Master/Music"], "Parameters": {"MusicVolume": 0},
// "Snapshots": [{"Name": "Snapshot", "Values": {"MusicVolume": 0}}]}.
class AudioMixer : public Asset {
    QUILLON_ASSET(AudioMixer)

public:
    static constexpr std::string_view CONTENT_FOLDER = "AudioMixers";
    static void Reflect(Reflection<AudioMixer>& r);

    static std::shared_ptr<AudioMixer> Create(std::string name);
    AudioMixer() = default;
    explicit AudioMixer(std::string name) { SetName(std::move(name)); }
    // Builds the authored groups, parameters and snapshots.
    void OnEnable() override;
    // The group of that path ("Master/Music") or, failing that, of that name; null when none.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view pathOrName) const;

    // A snapshot as content describes it.
    struct SnapshotValues {
        std::string Name;
        std::map<std::string, float> Values;
    };

    // Authoring: an exposed parameter with its default, a group under a parent path, a snapshot.
    // The first snapshot added is the one the mixer starts in.
    void ExposeParameter(std::string name, float defaultValue);
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string_view parentPath = {});
    std::shared_ptr<AudioMixerSnapshot> AddSnapshot(std::string name, std::map<std::string, float> values = {});

    // False (and nothing changed) for a name that is not exposed.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Hands the parameter back to the snapshots; false for an unknown name.
    bool ClearFloat(std::string_view name);

    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name) const;
    // Groups whose path contains `subPath` ("Music", "Master/SFX"); all for an empty text.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return groups_; }
    std::shared_ptr<AudioMixerSnapshot> CurrentSnapshot() const { return current_; }
    bool InTransition() const;

    void TransitionTo(const AudioMixerSnapshot& snapshot, float timeToReach);

private:
    std::weak_ptr<AudioMixer> Self();
    std::vector<std::string> authoredGroups_;
    std::map<std::string, float> authoredParameters_;
    std::vector<SnapshotValues> authoredSnapshots_;

    struct Parameter {
        std::string Name;
        float Default = 0.0f;
        float Settled = 0.0f;  // the snapshot value once any transition is over
        float From = 0.0f;     // the value when the running transition began
        float To = 0.0f;
        bool Held = false;     // set by SetFloat
        float HeldValue = 0.0f;
    };
    const Parameter* Find(std::string_view name) const;
    Parameter* Find(std::string_view name);
    float Current(const Parameter& p) const;
    double Progress() const;
    static double Now();

    std::vector<Parameter> params_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<std::shared_ptr<AudioMixerSnapshot>> snapshots_;
    std::shared_ptr<AudioMixerSnapshot> current_;
    bool transitioning_ = false;
    double transitionStart_ = 0.0;
    double transitionLength_ = 0.0;
};

// Content names a mixer group as "<mixer>/<group path or name>": "Main/Master/Music" or
// "Main/Music" (the mixer is looked up in assets/AudioMixers/).
template <>
struct JsonCodec<std::shared_ptr<AudioMixerGroup>> {
    static void Write(const std::shared_ptr<AudioMixerGroup>& value, JsonValue& out);
    static bool Read(const JsonValue& in, std::shared_ptr<AudioMixerGroup>& value, JsonReader& reader);
};

}  // namespace quillon::platform
