/*
 * Turns a flat blueprint into a tree of objects in steps, keeping the top-level ones in tops_ so
 * that the scene sees none of them before attach(). build() makes one object per spec and collects
 * references between objects as fixups, which resolve() applies once the last object exists. Call
 * build() until it returns true, check failed(), then call attach(). A failure sets error_ and
 * drops tops_, which frees everything built so far.
 */
#include "engine/core/scene_builder.h"

#include "engine/core/world.h"

namespace engine {

SceneBuilder::SceneBuilder(World& world, Blueprint blueprint, Scene& scene, GameObject* parent)
    : world_(world), bp_(std::move(blueprint)), scene_(scene), parent_(parent) {
    // Non-owning pointers by blueprint index. Parents come before their children, so a parent's
    // slot is filled by the time a child looks it up.
    made_.assign(bp_.objects.size(), nullptr);
}

SceneBuilder::~SceneBuilder() = default;

float SceneBuilder::progress() const {
    // An empty blueprint counts as complete; the division below would be 0/0.
    if (bp_.objects.empty()) return 1;
    return static_cast<float>(next_) / static_cast<float>(bp_.objects.size());
}

bool SceneBuilder::build(size_t budget) {
    if (finished_) return true;
    // next_ survives between calls: 10 objects with a budget of 4 are built as 4, 4 and 2, and
    // only the third call goes on to resolve() and returns true.
    for (size_t n = 0; n < budget && next_ < bp_.objects.size(); ++n, ++next_) {
        if (!buildOne(next_)) {
            finished_ = true;
            tops_.clear();  // nothing was attached; no hooks ran
            return true;
        }
    }
    if (next_ < bp_.objects.size()) return false;
    finished_ = true;
    if (!resolve()) tops_.clear();
    return true;
}

bool SceneBuilder::buildOne(size_t index) {
    const ObjectSpec& spec = bp_.objects[index];
    // Every failure returns while `owned` still holds the object, so the partly built one is
    // destroyed on the way out.
    auto fail = [&](const std::string& file, int line, std::string msg) {
        error_ = {file, line, blueprintPath(bp_, static_cast<int>(index)), std::move(msg)};
        return false;
    };
    auto owned = std::make_unique<GameObject>(world_, spec.name);
    GameObject* o = owned.get();
    o->scene_ = &scene_;
    if (!world_.project().knowsTag(spec.tag))
        return fail(spec.file, spec.line,
                    "unknown tag '" + spec.tag + "' (see settings/project.json)");
    o->tag_ = spec.tag;
    if (spec.layer.isString()) {
        int layer = world_.project().layer(spec.layer.asString());
        if (layer < 0)
            return fail(spec.file, spec.layer.line(),
                        "unknown layer '" + spec.layer.asString() + "'");
        o->layer_ = layer;
    } else if (spec.layer.isInt()) {
        int64_t layer = spec.layer.asInt();
        if (layer < 0 || layer > 31)
            return fail(spec.file, spec.layer.line(), "layers are 0 to 31");
        o->layer_ = static_cast<int>(layer);
    }
    // Set directly, as is enabled_ below; whether the object is active in its hierarchy is settled
    // only by refreshActive() in attach().
    o->activeSelf_ = spec.active;
    o->transform_.setLocalPosition(spec.position);
    o->transform_.setLocalEulerAngles(spec.rotation);
    o->transform_.setLocalScale(spec.scale);

    GameObject* prefabRoot =
        spec.prefabRoot >= 0 ? made_[static_cast<size_t>(spec.prefabRoot)] : nullptr;
    // A prefab's root is not in made_ until the end of this call, so its own "./" paths need the
    // pointer from here.
    if (spec.prefabRoot == static_cast<int>(index)) prefabRoot = o;
    for (const ComponentSpec& cs : spec.components) {
        const TypeInfo* type = world_.registry().find(cs.type);
        if (!type) return fail(cs.file, cs.line, "unknown component type '" + cs.type + "'");
        if (!type->create)
            return fail(cs.file, cs.line,
                        "component type '" + cs.type + "' can't be placed in a scene");
        Component* c = o->attach(type->create(), *type);
        c->enabled_ = cs.enabled;
        for (const FieldSpec& fs : cs.fields) {
            const FieldInfo* f = type->field(fs.name);
            if (!f)
                return fail(fs.file, fs.value.line(),
                            "unknown field '" + fs.name + "' of " + cs.type);
            ReadContext ctx;
            ctx.world = &world_;
            ctx.assets = &world_.assets();
            ctx.file = fs.file;
            ctx.objectPath = blueprintPath(bp_, static_cast<int>(index));
            ctx.prefabRoot = prefabRoot;
            ctx.fixups = &fixups_;
            if (!f->read(*c, fs.value, ctx))
                return fail(fs.file, ctx.errorLine ? ctx.errorLine : fs.value.line(),
                            cs.type + "." + fs.name + ": " + ctx.error);
        }
    }

    // The raw pointer stays good after the moves below, which hand over ownership without moving
    // the object.
    made_[index] = o;
    if (spec.parent >= 0) {
        GameObject* p = made_[static_cast<size_t>(spec.parent)];
        o->parent_ = p;
        // parent_ was written without a new stamp, so a world pose worked out without the parent
        // would still look current.
        o->transform_.forgetWorld();
        p->children_.push_back(std::move(owned));
    } else {
        tops_.push_back(std::move(owned));
    }
    return true;
}

// Splits at the first slash: "Canvas/WinPanel" looks for "WinPanel" under each top-level object
// named "Canvas", going on to the next one of that name if it isn't there. Objects just built win
// over those already in the scene. "./Handle" searches for "Handle" from the prefab root alone,
// and gives null without one.
GameObject* SceneBuilder::lookup(const std::string& path, GameObject* prefabRoot) const {
    if (path == "." || path.rfind("./", 0) == 0) {
        if (!prefabRoot) return nullptr;
        return path == "." ? prefabRoot : prefabRoot->findChild(std::string_view(path).substr(2));
    }
    std::string_view p = path;
    auto slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    for (const auto& t : tops_)
        if (t->name() == first)
            if (GameObject* o = t->findChild(rest)) return o;
    // Building into a live scene: paths may also name what is there already.
    if (GameObject* o = scene_.findByPath(path)) return o;
    return nullptr;
}

// Runs after all objects are built, so a reference may name an object that comes later in the
// blueprint. It stops at the first path not found or the first message returned by apply().
bool SceneBuilder::resolve() {
    for (const RefFixup& f : fixups_) {
        GameObject* target = lookup(f.path, f.prefabRoot);
        if (!target) {
            error_ = {f.file, f.line, f.objectPath,
                      "reference to '" + f.path + "', which does not exist"};
            return false;
        }
        std::string problem = f.apply(target);
        if (!problem.empty()) {
            error_ = {f.file, f.line, f.objectPath, problem};
            return false;
        }
    }
    fixups_.clear();
    return true;
}

GameObject* SceneBuilder::attach() {
    if (failed() || !finished_) return nullptr;
    // Taken before the loop moves the pointers out of tops_. The caller gets a plain pointer; the
    // parent or scene owns the object. A second call finds tops_ empty and returns null.
    GameObject* first = tops_.empty() ? nullptr : tops_.front().get();
    // Objects gaining a parent: caches of "which ancestor holds what" must look again, as
    // for any change of parent.
    if (!tops_.empty()) world_.hierarchyChanged();
    for (auto& t : tops_) {
        GameObject* o = t.get();
        if (parent_) {
            o->parent_ = parent_;
            o->transform_.forgetWorld();
            parent_->children_.push_back(std::move(t));
            // Comes after the object is in its parent's list, so whatever activation sets off
            // finds the hierarchy complete.
            o->refreshActive(parent_->activeInHierarchy());
        } else {
            scene_.roots_.push_back(std::move(t));
            o->refreshActive(scene_.isActivated());
        }
    }
    tops_.clear();
    return first;
}

}  // namespace engine
