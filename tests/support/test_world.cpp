/*
 * Gives tests a throwaway folder, a registry with two probe components, and a world stepped at 60
 * frames a second. TestWorld fills its registry first and builds the world over it. Probe hooks
 * report to one shared journal, so the order of calls across objects can be checked.
 */
#include "tests/support/test_world.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/setup.h"

namespace testing_support {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cafe-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place and needs a closing null, so it gets a writable copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    path_ = ::mkdtemp(buf.data());
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& text) const {
    std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << text;
    return full.string();
}

void Probe::note(const std::string& what) {
    // Nothing is kept while no journal is set; a label "a" gives "a.Bump" in place of the object's
    // name.
    if (journal) journal->push_back((label.empty() ? gameObject().name() : label) + "." + what);
}

void Probe::describe(engine::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label)
        .field("counter", &Probe::counter)
        .field("target", &Probe::target)
        .op("Bump", &Probe::Bump)
        .op("Add", &Probe::Add)
        .op("Say", &Probe::Say);
}

std::unique_ptr<engine::Registry> makeRegistry() {
    auto r = std::make_unique<engine::Registry>();
    engine::registerEngineTypes(*r);
    engine::registerType<Probe>(*r, "Probe");
    engine::registerType<Spinner>(*r, "Spinner");
    return r;
}

TestWorld::TestWorld(const std::string& assetsRoot, const std::string& dataDir,
                     const std::function<void(engine::Registry&)>& extraTypes)
    : registry(makeRegistry()) {
    if (extraTypes) extraTypes(*registry);
    engine::WorldConfig cfg;
    cfg.assetsRoot = assetsRoot;
    cfg.dataDir = dataDir;
    cfg.echoLog = false;
    world = std::make_unique<engine::World>(*registry, cfg);
}

void TestWorld::frames(int n) {
    for (int i = 0; i < n; ++i)
        world->step(1.0 / 60.0);
}

void TestWorld::seconds(double s) {
    // Rounds to the nearest frame: 1 - 1/60.0 gives 59 even if the product lands just below it.
    frames(static_cast<int>(std::lround(s * 60)));
}

}  // namespace testing_support
