/*
 * Reads scene and prefab files into a Blueprint, a flat list of object specs in which each object
 * names its parent by index. Reader walks the JSON depth first: object() appends a spec,
 * applyKeys() fills it, children() recurses, and instance() expands a prefab in place before
 * laying the instance's own keys, overrides and children over it. Parents stand before their
 * children in the list, and both the override lookup here and SceneBuilder rely on that.
 */
#include "engine/core/scene_file.h"

#include <algorithm>
#include <map>

#include "engine/core/assets.h"
#include "engine/core/json.h"

namespace engine {

// Gives "a.json:12: Door/Handle: message"; a line of 0 and an empty object path are left out, as
// in "a.json: message".
std::string LoadError::describe() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    if (!objectPath.empty()) out += objectPath + ": ";
    return out + message;
}

size_t Scene::objectCount() const {
    size_t n = 0;
    for (const auto& r : roots_)
        r->visit([&](GameObject&) { ++n; });
    return n;
}

// For "Door/Handle", tries each root named "Door" that is not destroyed and returns the first
// match for "Handle" below one. A root that lacks the rest is passed over, because several roots
// may share a name.
GameObject* Scene::findByPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->isDestroyed() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

std::string blueprintPath(const Blueprint& bp, int index) {
    std::string path;
    // Climbs from the object to its root, putting each name in front: "Handle", then
    // "Door/Handle". An index of -1 gives an empty path.
    for (int i = index; i >= 0; i = bp.objects[static_cast<size_t>(i)].parent) {
        const std::string& n = bp.objects[static_cast<size_t>(i)].name;
        path = path.empty() ? n : n + "/" + path;
    }
    return path;
}

namespace {

class Reader {
  public:
    explicit Reader(const AssetStore& assets) : assets_(assets) {}

    BlueprintResult scene(const std::string& file) {
        BlueprintResult r;
        r.blueprint.file = file;
        bp_ = &r.blueprint;
        const Value* root = parseFile(file);
        if (root) {
            const Value* objects = root->find("objects");
            if (!root->isObject() || !objects || !objects->isArray()) {
                fail(file, root->line(), "",
                     "a scene file holds an object with an \"objects\" array");
            } else {
                for (const auto& [key, v] : root->asObject())
                    if (key != "objects" && key != "name")
                        fail(file, v.line(), "", "unknown member '" + key + "' in a scene file");
                for (const Value& o : objects->asArray()) {
                    if (!error_.empty()) break;
                    // Parent -1 makes the object a root, and prefab root -1 means that "./" paths
                    // have nothing to start from here.
                    object(o, file, -1, -1);
                }
            }
        }
        r.error = error_;
        return r;
    }

    BlueprintResult prefab(const std::string& file) {
        BlueprintResult r;
        r.blueprint.file = file;
        bp_ = &r.blueprint;
        // Wraps the file in an instance entry without keys of its own, so a prefab loaded directly
        // takes the same path as one placed in a scene, with the same existence and cycle checks.
        Value inst = Value::object();
        inst.set("prefab", file);
        object(inst, file, -1, -1);
        r.error = error_;
        return r;
    }

  private:
    const AssetStore& assets_;
    Blueprint* bp_ = nullptr;
    LoadError error_;
    // Parsed files by path, so a prefab placed many times is parsed once. parseFile() hands out
    // pointers into this map, which hold because a std::map does not move its elements when others
    // are added.
    std::map<std::string, Value> files_;
    // The prefab files being expanded right now, outermost first; a file that turned up in here
    // again would nest without end.
    std::vector<std::string> prefabStack_;

    bool fail(const std::string& file, int line, std::string path, std::string msg) {
        // Later errors are dropped, since they may only follow from the first.
        if (error_.empty()) error_ = {file, line, std::move(path), std::move(msg)};
        return false;
    }

    const Value* parseFile(const std::string& file) {
        if (auto it = files_.find(file); it != files_.end()) return &it->second;
        auto text = assets_.readText(file);
        if (!text) {
            fail(file, 0, "", "the file can't be read (" + assets_.fullPath(file) + ")");
            return nullptr;
        }
        JsonOptions opt;
        opt.allowComments = true;
        JsonResult r = parseJson(*text, opt);
        if (!r.ok()) {
            fail(file, r.line, "",
                 "syntax error at column " + std::to_string(r.column) + ": " + r.error);
            return nullptr;
        }
        return &(files_[file] = std::move(r.value));
    }

    std::string pathOf(int index) const { return index < 0 ? "" : blueprintPath(*bp_, index); }

    bool readVec3(const Value& v, Vec3& out, const std::string& file, int index, const char* what) {
        if (!v.isArray() || v.size() != 3 || !v.asArray()[0].isNumber() ||
            !v.asArray()[1].isNumber() || !v.asArray()[2].isNumber())
            return fail(file, v.line(), pathOf(index),
                        std::string("\"") + what + "\" takes three numbers [x, y, z]");
        out = {static_cast<float>(v.asArray()[0].asDouble()),
               static_cast<float>(v.asArray()[1].asDouble()),
               static_cast<float>(v.asArray()[2].asDouble())};
        return true;
    }

    // Applies the plain keys of `v` to object `index`. `allowed` lists extra keys to skip.
    bool applyKeys(const Value& v, int index, const std::string& file,
                   std::initializer_list<const char*> extra) {
        // This reference stays valid through the loop, since applying keys never adds to
        // bp_->objects.
        ObjectSpec& s = bp_->objects[static_cast<size_t>(index)];
        for (const auto& [key, val] : v.asObject()) {
            if (key == "name") {
                if (!val.isString())
                    return fail(file, val.line(), pathOf(index), "\"name\" takes a string");
                bp_->objects[static_cast<size_t>(index)].name = val.asString();
            } else if (key == "tag") {
                if (!val.isString())
                    return fail(file, val.line(), pathOf(index), "\"tag\" takes a string");
                s.tag = val.asString();
            } else if (key == "layer") {
                if (!val.isString() && !val.isInt())
                    return fail(file, val.line(), pathOf(index),
                                "\"layer\" takes a name or a number");
                // Kept as written: the name is looked up, or the number checked against 0 to 31,
                // when SceneBuilder builds the object.
                s.layer = val;
            } else if (key == "active") {
                if (!val.isBool())
                    return fail(file, val.line(), pathOf(index), "\"active\" takes true or false");
                s.active = val.asBool();
            } else if (key == "position") {
                if (!readVec3(val, s.position, file, index, "position")) return false;
            } else if (key == "rotation") {
                if (!readVec3(val, s.rotation, file, index, "rotation")) return false;
            } else if (key == "scale") {
                if (!readVec3(val, s.scale, file, index, "scale")) return false;
            } else if (key == "components") {
                if (!components(val, index, file)) return false;
            } else if (std::find_if(extra.begin(), extra.end(),
                                    [&](const char* k) { return key == k; }) == extra.end()) {
                return fail(file, val.line(), pathOf(index), "unknown member '" + key + "'");
            }
        }
        return true;
    }

    // Merges component entries into object `index`: same type merges fields, else appends.
    bool components(const Value& list, int index, const std::string& file) {
        if (!list.isArray())
            return fail(file, list.line(), pathOf(index), "\"components\" takes an array");
        for (const Value& c : list.asArray()) {
            const Value* type = c.find("type");
            if (!c.isObject() || !type || !type->isString())
                return fail(file, c.line(), pathOf(index),
                            "each component needs a \"type\" string");
            auto& comps = bp_->objects[static_cast<size_t>(index)].components;
            // An object has at most one spec per type, so a second entry of that type, even in the
            // same array, changes the first one.
            auto it = std::find_if(comps.begin(), comps.end(), [&](const ComponentSpec& s) {
                return s.type == type->asString();
            });
            ComponentSpec* spec;
            if (it == comps.end()) {
                comps.push_back({type->asString(), true, {}, file, c.line()});
                spec = &comps.back();
            } else {
                spec = &*it;
            }
            for (const auto& [key, val] : c.asObject()) {
                if (key == "type") continue;
                if (key == "enabled") {
                    if (!val.isBool())
                        return fail(file, val.line(), pathOf(index),
                                    "\"enabled\" takes true or false");
                    spec->enabled = val.asBool();
                    continue;
                }
                // An overriding value replaces the old one whole, arrays and objects included, and
                // brings its own file, so that errors point to where the value was written.
                auto f = std::find_if(spec->fields.begin(), spec->fields.end(),
                                      [&](const FieldSpec& fs) { return fs.name == key; });
                if (f == spec->fields.end())
                    spec->fields.push_back({key, val, file});
                else
                    *f = {key, val, file};
            }
        }
        return true;
    }

    // Resolves an override path one name at a time. With root 3, "Door" at index 4 under 3 and
    // "Handle" at index 6 under 4, "Door/Handle" goes 3, 4, 6. An empty path gives the root, a
    // missing name gives -1, and of siblings with the same name the first wins.
    int findInSubtree(int root, std::string_view rel) const {
        int cur = root;
        while (!rel.empty()) {
            auto slash = rel.find('/');
            std::string_view part = rel.substr(0, slash);
            int found = -1;
            // Children are appended after their parent, so the scan can begin just behind it.
            for (size_t i = static_cast<size_t>(cur) + 1; i < bp_->objects.size(); ++i)
                if (bp_->objects[i].parent == cur && bp_->objects[i].name == part) {
                    found = static_cast<int>(i);
                    break;
                }
            if (found < 0) return -1;
            cur = found;
            rel = slash == std::string_view::npos ? std::string_view() : rel.substr(slash + 1);
        }
        return cur;
    }

    bool children(const Value& list, int index, const std::string& file, int prefabRoot) {
        if (!list.isArray())
            return fail(file, list.line(), pathOf(index), "\"children\" takes an array");
        for (const Value& c : list.asArray())
            if (object(c, file, index, prefabRoot) < 0) return false;
        return true;
    }

    // Adds one object (and its subtree); returns its index, or -1 after an error. A prefab
    // file's own root (`ownRoot`) is where the "./" paths of its objects start.
    int object(const Value& v, const std::string& file, int parent, int prefabRoot,
               bool ownRoot = false) {
        if (!error_.empty()) return -1;
        if (!v.isObject()) {
            fail(file, v.line(), pathOf(parent),
                 ownRoot ? "a prefab file holds one object"
                         : "an object entry must be a JSON object");
            return -1;
        }
        // An instance of a prefab (in a prefab file: a variant of another prefab).
        if (const Value* prefabPath = v.find("prefab"))
            return instance(v, *prefabPath, file, parent);

        int index = static_cast<int>(bp_->objects.size());
        // The root of a prefab file is its own prefab root, and its descendants inherit that index
        // through children().
        if (ownRoot) prefabRoot = index;
        bp_->objects.push_back({});
        // Valid only until the next object is added, which may reallocate the vector; so `s` is
        // filled here and the later steps use the index.
        ObjectSpec& s = bp_->objects.back();
        s.parent = parent;
        s.prefabRoot = prefabRoot;
        s.file = file;
        s.line = v.line();
        const Value* name = v.find("name");
        if (!name || !name->isString()) {
            fail(file, v.line(), pathOf(parent), "every object needs a \"name\" string");
            return -1;
        }
        // The name has to be set before the children are read, as their error paths include it.
        if (!applyKeys(v, index, file, {"children"})) return -1;
        if (const Value* ch = v.find("children"))
            if (!children(*ch, index, file, prefabRoot)) return -1;
        return index;
    }

    // Expands a prefab and applies the instance on top in a fixed order: the prefab's objects, the
    // instance's keys on its root, the overrides, then the added children. Returns the index of
    // the instance root, or -1 after an error.
    int instance(const Value& v, const Value& prefabPath, const std::string& file, int parent) {
        if (!prefabPath.isString()) {
            fail(file, prefabPath.line(), pathOf(parent), "\"prefab\" takes a file path");
            return -1;
        }
        const std::string& pf = prefabPath.asString();
        // If a.json places b.json and b.json places a.json, the stack holds both when a.json comes
        // up again, and the read fails here. Two instances side by side are fine, since a file
        // leaves the stack when it is done.
        if (std::find(prefabStack_.begin(), prefabStack_.end(), pf) != prefabStack_.end()) {
            fail(file, prefabPath.line(), pathOf(parent), "prefab '" + pf + "' contains itself");
            return -1;
        }
        if (!files_.count(pf) && !assets_.exists(pf)) {
            fail(file, prefabPath.line(), pathOf(parent),
                 "prefab '" + pf + "' does not exist (" + assets_.fullPath(pf) + ")");
            return -1;
        }
        const Value* root = parseFile(pf);
        if (!root) return -1;
        prefabStack_.push_back(pf);
        // The prefab's root lands at this index, even when the file is a variant: the inner
        // instance() then takes the same size before adding anything.
        int index = static_cast<int>(bp_->objects.size());
        // The prefab's own objects resolve "./" from the instance root.
        int made = object(*root, pf, parent, -1, true);
        // Popped before the instance's own children are read, so one of them may be the same
        // prefab again.
        prefabStack_.pop_back();
        if (made < 0) return -1;
        // The instance's keys replace or merge into the prefab's root.
        if (!applyKeys(v, index, file, {"prefab", "override", "children"})) return -1;
        if (const Value* ov = v.find("override")) {
            if (!ov->isObject()) {
                fail(file, ov->line(), pathOf(index), "\"override\" takes an object of paths");
                return -1;
            }
            for (const auto& [rel, keys] : ov->asObject()) {
                // The instance's own children are not there yet, so an override reaches only
                // objects that come from the prefab.
                int target = findInSubtree(index, rel);
                if (target < 0) {
                    fail(file, keys.line(), pathOf(index),
                         "override names '" + rel + "', which prefab '" + pf + "' does not have");
                    return -1;
                }
                if (!keys.isObject()) {
                    fail(file, keys.line(), pathOf(target), "an override takes an object");
                    return -1;
                }
                // With no extra keys allowed, an override can't hold "children" or "prefab" and so
                // can't add objects.
                if (!applyKeys(keys, target, file, {})) return -1;
            }
        }
        // Added children get the instance root as prefab root, so their "./" paths can reach the
        // prefab's objects.
        if (const Value* ch = v.find("children"))
            if (!children(*ch, index, file, index)) return -1;
        return index;
    }
};

}  // namespace

// Each call uses a fresh Reader, so no error or parsed file carries over from an earlier one.
BlueprintResult readSceneFile(const AssetStore& assets, const std::string& file) {
    return Reader(assets).scene(file);
}

BlueprintResult readPrefabFile(const AssetStore& assets, const std::string& file) {
    return Reader(assets).prefab(file);
}

}  // namespace engine
