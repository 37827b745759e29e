#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FieldPath.h"
#include "platform/storage/Json.h"

namespace quillon::platform {

class Component;
class GameObject;

// A reference to an object of the tree being read ("Root/Child/Grandchild", optionally a
// component type), resolved once every object of the tree exists.
struct PendingReference {
    std::string Where;          // the field path, for messages
    std::string Path;           // from a root object, names separated by '/'
    std::string ComponentType;  // empty: the field's own type decides
    // Points the field at the target; returns an error text when the target does not fit.
    std::function<std::string(GameObject& target, std::string_view componentType)> Assign;
};

// The state of reading one content file: where in the file the reader is, the first error,
// the component whose fields are being read and the references still to resolve.
class ContentReader {
public:
    explicit ContentReader(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }

    // Records the error at the current field (the first one wins) and returns false.
    bool Fail(std::string message);
    // Records an error of the JSON layer found below the current field.
    bool FailJson(const JsonError& error);
    // Records an error at a field read earlier (a reference resolved after the whole tree).
    bool FailAt(std::string_view field, std::string_view message);
    bool Failed() const { return !message_.empty(); }
    // "Content file '<file>': field '<field>': <message>"
    const std::string& ErrorMessage() const { return message_; }

    void PushMember(std::string_view name) { path_.PushMember(name); }
    void PushIndex(std::size_t index) { path_.PushIndex(index); }
    void Pop() { path_.Pop(); }
    const std::string& CurrentPath() const { return path_.Text(); }

    // Data assets cannot point at objects of a template or a scene.
    bool AllowsObjectReferences() const { return allowObjectReferences_; }
    void SetAllowObjectReferences(bool allow) { allowObjectReferences_ = allow; }
    void AddPending(PendingReference reference) { pending_.push_back(std::move(reference)); }
    std::vector<PendingReference>& Pending() { return pending_; }

    // The component whose fields are being read (for authored listeners); null for assets.
    Component* Owner() const { return owner_; }
    std::size_t OwnerSize() const { return ownerSize_; }
    // `size` is the size of the component's own type.
    void SetOwner(Component* owner, std::size_t size) {
        owner_ = owner;
        ownerSize_ = size;
    }

    // Formats a message for `field` of `file` the way load errors read.
    static std::string Describe(std::string_view file, std::string_view field, std::string_view message);
    // Logs a content error (a line from Describe, or this reader's error) and counts it.
    static void Report(std::string_view file, std::string_view field, std::string_view message);
    void Report() const;
    // Content errors reported since the process started: a run that met any has broken content.
    static int ReportedErrors();

private:
    std::string file_;
    FieldPath path_;
    std::string message_;
    bool allowObjectReferences_ = false;
    std::vector<PendingReference> pending_;
    Component* owner_ = nullptr;
    std::size_t ownerSize_ = 0;
};

}  // namespace quillon::platform
