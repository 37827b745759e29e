/*
 * Holds two program-wide tables, asset types by name and file kinds by extension, which
 * registration fills and loading code can look up. The first registration of a key wins in both.
 * SetReader changes a type already in the table, so it has to come after Add.
 */
#include "platform/content/AssetRegistry.h"

#include <map>

namespace quillon::platform {
namespace {

// Built on first use, so a registration that runs during static initialisation finds it ready. The
// transparent comparator lets Find search by string_view without making a string.
std::map<std::string, std::unique_ptr<AssetType>, std::less<>>& Table() {
    static std::map<std::string, std::unique_ptr<AssetType>, std::less<>> table;
    return table;
}

std::vector<AssetRegistry::FileKind>& Kinds() {
    static std::vector<AssetRegistry::FileKind> kinds;
    return kinds;
}

}  // namespace

void AssetRegistry::AddFileKind(std::string extension, std::string typeName,
                                std::function<bool(Asset&, const std::string&, ContentReader&)> read) {
    for (const FileKind& kind : Kinds()) {
        if (kind.Extension == extension) return;  // the first registration of an extension holds
    }
    Kinds().push_back(FileKind{std::move(extension), std::move(typeName), std::move(read)});
}

const std::vector<AssetRegistry::FileKind>& AssetRegistry::FileKinds() { return Kinds(); }

void AssetRegistry::Add(std::unique_ptr<AssetType> type) {
    auto& table = Table();
    auto it = table.find(type->Name);
    if (it != table.end()) return;  // the first registration of a name holds
    // The key is copied out first because the type itself is moved into the table.
    std::string name = type->Name;
    table.emplace(std::move(name), std::move(type));
}

const AssetType* AssetRegistry::Find(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

void AssetRegistry::SetReader(std::string_view name,
                              std::function<bool(Asset&, const JsonValue&, ContentReader&)> read) {
    auto& table = Table();
    auto it = table.find(name);
    // An unknown name is ignored, and the reader passed in is dropped.
    if (it != table.end()) it->second->Read = std::move(read);
}

}  // namespace quillon::platform
