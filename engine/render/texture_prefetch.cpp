/*
 * Decodes a list of image files on one worker thread and hands each result over once. An entry
 * goes from Waiting through Working to Done, and take() moves the result out and erases the entry.
 * The entries and flags are shared under mutex_, while reading and decoding run outside it. add()
 * lets the current list end before it starts a new worker.
 */
#include "engine/render/texture_prefetch.h"

#include <algorithm>
#include <set>

#include "engine/core/assets.h"

namespace engine {

TexturePrefetch::TexturePrefetch(std::vector<std::string> fullPaths)
    : order_(std::move(fullPaths)) {
    for (const auto& p : order_)
        entries_[p];
    // Started last, when the entries the worker looks up are all in place.
    worker_ = std::thread([this] { run(); });
}

TexturePrefetch::~TexturePrefetch() {
    {
        // The lock must be gone before join(), because the worker needs it to see stop_.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    worker_.join();
}

void TexturePrefetch::run() {
    runList();
    {
        std::lock_guard lock(mutex_);
        // Set after an early stop as well, so finish() can't wait forever on a stopped list.
        finished_ = true;
    }
    done_.notify_all();
}

void TexturePrefetch::finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_; });
}

void TexturePrefetch::runList() {
    for (const auto& path : order_) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
            auto it = entries_.find(path);
            // Taken before its turn: the caller decodes it itself.
            if (it == entries_.end() || it->second.state != State::Waiting) continue;
            it->second.state = State::Working;
        }
        Result r;
        if (auto bytes = readFile(path))
            r.texture = decodeTexture(*bytes, r.error);
        else
            r.error = "can't read the file";
        {
            std::lock_guard lock(mutex_);
            // Still the same entry: take() erases only Waiting and Done ones, never one being
            // worked on.
            Entry& e = entries_[path];
            e.result = std::move(r);
            e.state = State::Done;
        }
        done_.notify_all();
    }
}

void TexturePrefetch::add(const std::vector<std::string>& fullPaths) {
    finish();
    // A std::thread must be joined before a new one is assigned to it. With the worker gone,
    // order_ can grow, though runList() walks it without the lock.
    worker_.join();
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        std::vector<std::string> fresh;
        for (const auto& p : fullPaths)
            if (std::find(order_.begin(), order_.end(), p) == order_.end()) fresh.push_back(p);
        for (const auto& p : fresh)
            entries_[p];
        order_.insert(order_.end(), fresh.begin(), fresh.end());
        finished_ = false;
    }
    // Walks the whole list again, but earlier files are Done or already taken, so runList() skips
    // them and fetches just the new ones.
    worker_ = std::thread([this] { run(); });
}

std::optional<TexturePrefetch::Result> TexturePrefetch::take(const std::string& fullPath) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(fullPath);
    if (it == entries_.end()) return std::nullopt;
    if (it->second.state == State::Waiting) {
        // Erasing the entry makes the worker pass over this file, so it isn't decoded twice.
        entries_.erase(it);
        return std::nullopt;
    }
    done_.wait(lock, [&] { return entries_[fullPath].state == State::Done; });
    it = entries_.find(fullPath);
    Result r = std::move(it->second.result);
    entries_.erase(it);
    return r;
}

std::vector<std::string> imagesNamedIn(const std::string& text) {
    // Every quoted string ending in ".png": cheaper than parsing, and a name that is not
    // loaded after all only costs its decode on the spare thread.
    std::vector<std::string> out;
    std::set<std::string> seen;
    size_t at = 0;
    while ((at = text.find(".png\"", at)) != std::string::npos) {
        // For "a/b.png" in quotes at the start of the text, the match is at 4, end is 8 and begin
        // is 0, which gives the 7 characters between the quotes.
        size_t end = at + 4;
        size_t begin = text.rfind('"', at);
        at = end + 1;
        if (begin == std::string::npos) break;
        std::string name = text.substr(begin + 1, end - begin - 1);
        // Names with escapes or parent folders are left out; `at` has already moved on, so the
        // search continues.
        if (name.find('\\') != std::string::npos || name.find("..") != std::string::npos) continue;
        if (seen.insert(name).second) out.push_back(name);
    }
    return out;
}

}  // namespace engine
