// HookList<T>: the members of one frame hook (components with a per-frame step,
// systems with an input step ...), kept sorted by an order key.
//
// Design note. The frame loop walks a list while the steps it calls add and
// remove members, and it must behave as a walk over every member in key order
// that checks each one when it gets there: a member added behind the walk waits
// for the next walk, one added ahead is visited, one removed is skipped. So a
// removal leaves a hole that keeps its key (a member that comes back fills its
// own hole, and keys stay sorted for the search), an insertion behind the walk
// moves the walk's place along, and holes are dropped by compact() between walks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

template <class T>
class HookList {
  public:
    // Adds `member` under `key` (a no-op when it is listed already).
    void add(T& member, uint64_t key) {
        auto it = find(key);
        if (it != entries_.end() && it->key == key) {
            it->member = &member;  // its own hole
            return;
        }
        std::size_t at = static_cast<std::size_t>(it - entries_.begin());
        entries_.insert(it, Entry{&member, key});
        if (cursor_ != kIdle && at <= cursor_) {
            ++cursor_;  // behind the walk: the walk's own member moved one along
        }
    }
    // Removes the member listed under `key`, leaving a hole.
    void remove(uint64_t key) {
        auto it = find(key);
        if (it != entries_.end() && it->key == key && it->member != nullptr) {
            it->member = nullptr;
            hasHoles_ = true;
        }
    }
    // Calls `visit` on every member in key order, as described above. A walk
    // inside a walk (a routine stopped while routines are stopped) gives the outer
    // one its place back.
    template <class F>
    void forEach(F&& visit) {
        std::size_t outer = cursor_;
        for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
            if (T* member = entries_[cursor_].member) {
                visit(*member);
            }
        }
        cursor_ = outer;
    }
    // Drops the holes; only between walks.
    void compact() {
        if (hasHoles_ && cursor_ == kIdle) {
            std::erase_if(entries_, [](const Entry& e) { return e.member == nullptr; });
            hasHoles_ = false;
        }
    }
    // Number of members, holes included.
    std::size_t size() const { return entries_.size(); }
    // Makes room for `count` members (holes included) before the list first grows.
    void reserve(std::size_t count) { entries_.reserve(count); }
    // Members (holes included) the list holds before it grows.
    std::size_t capacity() const { return entries_.capacity(); }

  private:
    static constexpr std::size_t kIdle = std::numeric_limits<std::size_t>::max();
    struct Entry {
        T* member = nullptr;
        uint64_t key = 0;
    };
    typename std::vector<Entry>::iterator find(uint64_t key) {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [](const Entry& e, uint64_t k) { return e.key < k; });
    }

    std::vector<Entry> entries_;
    std::size_t cursor_ = kIdle;
    bool hasHoles_ = false;
};

}  // namespace engine
