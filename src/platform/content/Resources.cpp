/*
 * Finds asset files under the content root, loads them on request and keeps the instances in one
 * process-wide Store. A requested path is normalized, looked up in the cache and then in a
 * directory listing that is scanned once; only then is the file read, as JSON through its asset
 * type or as bytes through LoadFileKind. Failed paths are remembered and answered with null.
 * UnloadAll drops the cache, the listing and the failures together, and SetContentRoot relies on
 * that to start afresh.
 */
#include "platform/content/Resources.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/content/Template.h"
#include "platform/log/RunGuarded.h"
#include "platform/content/AssetIssues.h"

namespace quillon::platform {
namespace {

// Relative to the working directory until the runner (or a test) sets the root.
constexpr const char* DEFAULT_ROOT = "content";

// The path keys in here are in the form Normalize gives: forward slashes, no leading or trailing
// slash, no known extension.
struct Store {
    std::filesystem::path Root = DEFAULT_ROOT;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> Loaded;
    // Paths whose load failed. LoadShared returns null for them without touching the file again,
    // which keeps each failure to one report.
    std::set<std::string, std::less<>> Failed;
    // Assets that failed after others took a pointer to them (a cycle): kept until UnloadAll.
    std::vector<std::shared_ptr<Asset>> Graveyard;
    // True once a scan was tried, even if the assets folder was missing, so files added later stay
    // unseen until UnloadAll.
    bool Listed = false;
    std::vector<std::string> AllPaths;  // sorted
    std::map<std::string, std::string, std::less<>> Extensions;  // path -> file extension
};

Store& S() {
    static Store store;
    return store;
}

const AssetRegistry::FileKind* KindOf(std::string_view extension) {
    for (const auto& kind : AssetRegistry::FileKinds()) {
        if (kind.Extension == extension) return &kind;
    }
    return nullptr;
}

// Brings the spellings of a path to one key: "\Upgrades\MaxHp.json" becomes "Upgrades/MaxHp". Only
// ".json" and registered extensions are cut, so a name such as "Level1.2" keeps its ending unless
// ".2" is registered.
std::string Normalize(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    while (!p.empty() && p.back() == '/') p.pop_back();
    const std::string extension = std::filesystem::path(p).extension().string();
    if (p.size() > extension.size() && (extension == ".json" || KindOf(extension))) p.resize(p.size() - extension.size());
    return p;
}

std::filesystem::path AssetsDir() { return S().Root / "assets"; }

// Scans the assets folder on the first call and answers from the stored list afterwards.
const std::vector<std::string>& AllPaths() {
    Store& s = S();
    if (s.Listed) return s.AllPaths;
    s.Listed = true;
    s.AllPaths.clear();
    std::error_code ec;
    const auto dir = AssetsDir();
    if (!std::filesystem::is_directory(dir, ec)) return s.AllPaths;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string extension = it->path().extension().string();
        if (extension != ".json" && !KindOf(extension)) continue;
        std::string rel = Normalize(std::filesystem::relative(it->path(), dir, ec).generic_string());
        // Files that differ only in extension share one path. "Icon.png" and "Icon.json" give a
        // single entry "Icon", loaded from the JSON file whichever the scan meets first.
        auto [at, fresh] = s.Extensions.emplace(rel, extension);
        if (!fresh) {
            if (extension == ".json") at->second = extension;  // a JSON file wins
            continue;
        }
        s.AllPaths.push_back(std::move(rel));
    }
    // Exists runs a binary search over this list, and Paths and LoadAll take their order from it.
    std::sort(s.AllPaths.begin(), s.AllPaths.end());
    return s.AllPaths;
}

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    // Unloading comes first so that the listing of the old root is gone before the new one is
    // used.
    UnloadAll();
    S().Root = std::move(root);
}

const std::filesystem::path& Resources::ContentRoot() { return S().Root; }

bool Resources::Exists(std::string_view path) {
    const std::string p = Normalize(path);
    const auto& all = AllPaths();
    return std::binary_search(all.begin(), all.end(), p);
}

std::vector<std::string> Resources::Paths(std::string_view folder) {
    const std::string f = Normalize(folder);
    std::vector<std::string> out;
    for (const std::string& p : AllPaths()) {
        // The slash test keeps folder "Up" from matching "Upgrades/MaxHp", and the size test keeps
        // the index in range. An empty folder matches all paths.
        if (f.empty() || (p.size() > f.size() && p.starts_with(f) && p[f.size()] == '/')) out.push_back(p);
    }
    return out;
}

Asset* Resources::Load(std::string_view path) { return LoadShared(path).get(); }

// Answers from the cache or the failure list first, then reads the file, creates the asset by its
// "type" and fills it. Null covers an unknown path as well as a failed load, but only the failure
// is reported and remembered.
std::shared_ptr<Asset> Resources::LoadShared(std::string_view path) {
    Template::Register();
    Store& s = S();
    const std::string p = Normalize(path);
    if (auto it = s.Loaded.find(p); it != s.Loaded.end()) return it->second;
    if (s.Failed.contains(p) || p.empty() || !Exists(p)) return nullptr;

    const std::string extension = s.Extensions[p];
    const std::string file = "assets/" + p + extension;
    // For errors found before an asset exists: reports the file and field, and marks the path as
    // failed.
    auto fail = [&](std::string_view field, std::string_view message) -> std::shared_ptr<Asset> {
        ContentReader::Report(file, field, message);
        s.Failed.insert(p);
        return nullptr;
    };
    std::string text;
    if (!ReadFile(AssetsDir() / (p + extension), text)) return fail("", "cannot be read");
    // The listing holds only JSON files and registered kinds, so KindOf has a match for this
    // extension.
    if (extension != ".json") return LoadFileKind(p, file, *KindOf(extension), text);
    JsonError parseError;
    std::optional<JsonValue> json = Json::Parse(text, &parseError);
    if (!json) return fail("", "does not parse: " + parseError.ToString());
    if (!json->is_object()) return fail("", "expected an object with a \"type\" member");
    auto typeIt = json->find("type");
    if (typeIt == json->end() || !typeIt->is_string()) return fail("type", "missing asset type");
    const std::string typeName = typeIt->get<std::string>();
    const AssetType* type = AssetRegistry::Find(typeName);
    if (!type) return fail("type", "unknown asset type '" + typeName + "'");
    if (!type->Create) return fail("type", "asset type '" + typeName + "' cannot be created");

    std::shared_ptr<Asset> made = type->Create();
    made->name_ = std::filesystem::path(p).filename().string();
    made->path_ = p;
    Asset* raw = made.get();
    // Cached before its fields are read, so that assets referring to each other both load.
    s.Loaded.emplace(p, made);
    ContentReader reader(file);
    // A type with its own Read function takes over the whole JSON object; otherwise its field
    // table is used, with "type" passed along as a key already dealt with.
    const bool ok = type->Read ? type->Read(*raw, *json, reader) : type->Fields.ReadObject(raw, *json, reader, {"type"});
    if (!ok) {
        reader.Report();
        auto it = s.Loaded.find(p);
        // Another asset in a cycle may have picked up a raw pointer to this one while it was
        // cached, so it is moved aside rather than destroyed.
        s.Graveyard.push_back(std::move(it->second));
        s.Loaded.erase(it);
        s.Failed.insert(p);
        return nullptr;
    }
    AssetIssues issues(file);
    // Validate and OnEnable run only after a successful read. In a cycle, the asset loaded second
    // gets here while the first is still reading its fields.
    RunGuarded([raw] { return raw->ToString() + ".Validate"; }, [&] { raw->Validate(issues); });
    RunGuarded([raw] { return raw->ToString() + ".OnEnable"; }, [raw] { raw->OnEnable(); });
    return made;
}

// Loads a file that is not JSON: its extension, not a "type" member, decides the asset type. The
// asset is cached only after its bytes were read without error, so a failed one can simply be
// dropped. Validate and OnEnable are not called on this route.
std::shared_ptr<Asset> Resources::LoadFileKind(const std::string& path, const std::string& file,
                                              const AssetRegistry::FileKind& kind, const std::string& bytes) {
    Store& s = S();
    const AssetType* type = AssetRegistry::Find(kind.TypeName);
    ContentReader reader(file);
    std::shared_ptr<Asset> made = type && type->Create ? std::shared_ptr<Asset>(type->Create()) : nullptr;
    if (!made) {
        reader.Fail("asset type '" + kind.TypeName + "' cannot be created");
    } else {
        made->name_ = std::filesystem::path(path).filename().string();
        made->path_ = path;
        kind.Read(*made, bytes, reader);
    }
    // The outcome is taken from the reader, which covers both a type that cannot be created and an
    // error raised by the kind's Read.
    if (reader.Failed()) {
        reader.Report();
        s.Failed.insert(path);
        return nullptr;
    }
    s.Loaded.emplace(path, made);
    return made;
}

// With name "MaxHp" and folder "Upgrades" it tries "MaxHp", then "Upgrades/MaxHp", then searches
// below the folder by file name and may find "Upgrades/Player/MaxHp". The last step compares file
// names alone, so a name containing a slash cannot match there. `why` is written only when the
// result is empty.
std::string Resources::Resolve(std::string_view name, std::string_view folder, std::string* why) {
    auto reason = [&](std::string text) {
        if (why) *why = std::move(text);
        return std::string();
    };
    const std::string n = Normalize(name);
    if (n.empty()) return reason("an empty name");
    if (Exists(n)) return n;
    const std::string f = Normalize(folder);
    if (f.empty()) return reason("no asset at '" + n + "'");
    if (Exists(f + "/" + n)) return f + "/" + n;
    std::string found;
    for (const std::string& p : Paths(f)) {
        if (std::filesystem::path(p).filename().string() != n) continue;
        // Two matches are an error instead of a pick by order, so adding a file cannot silently
        // change which asset a name means.
        if (!found.empty()) return reason("two assets named '" + n + "' in '" + f + "/': '" + found + "' and '" + p + "'");
        found = p;
    }
    if (found.empty()) return reason("no asset named '" + n + "' in '" + f + "/'");
    return found;
}

// Assets that fail to load are left out, so the result may be shorter than Paths.
std::vector<Asset*> Resources::LoadAll(std::string_view folder) {
    std::vector<Asset*> out;
    for (const std::string& p : Paths(folder)) {
        if (Asset* asset = Load(p)) out.push_back(asset);
    }
    return out;
}

// OnDisable runs for all cached assets before any is released, so they can still reach each other
// in it. Assets held elsewhere through LoadShared outlive this call, but raw pointers from Load do
// not keep theirs alive.
void Resources::UnloadAll() {
    Store& s = S();
    for (auto& [path, asset] : s.Loaded) {
        Asset* a = asset.get();
        RunGuarded([a] { return a->ToString() + ".OnDisable"; }, [a] { a->OnDisable(); });
    }
    // Assets may point at each other: first drop them all from the cache, then destroy.
    auto loaded = std::move(s.Loaded);
    s.Loaded.clear();
    loaded.clear();
    s.Graveyard.clear();
    s.Failed.clear();
    // Makes the next lookup scan the disk again.
    s.Listed = false;
    s.AllPaths.clear();
    s.Extensions.clear();
}

}  // namespace quillon::platform
