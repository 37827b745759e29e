#include "platform/content/ContentFields.h"

#include <algorithm>

namespace quillon::platform {

const ContentField* ContentFieldTable::Find(std::string_view name) const {
    for (const ContentField& field : Fields) {
        if (field.Name == name) return &field;
    }
    return nullptr;
}

bool ContentFieldTable::ReadObject(void* self, const JsonValue& object, ContentReader& reader,
                                   std::initializer_list<std::string_view> skip) const {
    if (!object.is_object()) return reader.Fail("expected an object of " + TypeName + " fields");
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(skip.begin(), skip.end(), key) != skip.end() || Find(key)) continue;
        reader.PushMember(key);
        reader.Fail("unknown field '" + key + "' of " + TypeName);
        reader.Pop();
        return false;
    }
    // In the order the type lists its fields, whatever the order in the file: a value set
    // through a setter may depend on another field (a slider's value is kept inside its range).
    for (const ContentField& field : Fields) {
        auto it = object.find(field.Name);
        if (it == object.end()) continue;
        reader.PushMember(field.Name);
        const bool ok = field.Read(self, *it, reader);
        reader.Pop();
        if (!ok) return false;
    }
    return true;
}

void ContentFieldTable::Remap(void* self, const CloneMap& map) const {
    for (const ContentField& field : Fields) field.Remap(self, map);
}

void ContentFieldTable::Copy(const void* from, void* to) const {
    for (const ContentField& field : Fields) field.Copy(from, to);
}

}  // namespace quillon::platform
