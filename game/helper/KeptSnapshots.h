// KeptSnapshots<T>: copies of a list taken for a walk whose steps may reach the
// list again (a gate that folds its siblings, a panel shown from inside another's
// show step). Each nesting depth keeps its own buffer, cleared but not freed when
// its walk ends, so once every depth has been walked with the longest list a walk
// costs the heap nothing; a step may start a nested walk at any time.
//
//     for (const Ref<Panel>& panel : panelWalks.take(_panels)) { ... }
//
// A component's copy starts with no buffers of its own.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace game {

template <class T>
class KeptSnapshots {
  public:
    // One walk's copy; the depth is free again when it goes.
    class Walk {
      public:
        Walk(KeptSnapshots& owner, std::vector<T>& copy) : owner_(owner), copy_(copy) {}
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() {
            copy_.clear();
            --owner_.depth_;
        }

        typename std::vector<T>::const_iterator begin() const { return copy_.begin(); }
        typename std::vector<T>::const_iterator end() const { return copy_.end(); }

      private:
        KeptSnapshots& owner_;
        std::vector<T>& copy_;
    };

    KeptSnapshots() = default;
    KeptSnapshots(const KeptSnapshots&) {}
    KeptSnapshots& operator=(const KeptSnapshots&) { return *this; }

    // Makes room for walks `depths` deep over lists of `size` items.
    void reserve(std::size_t depths, std::size_t size) {
        while (buffers_.size() < depths) {
            buffers_.emplace_back();
        }
        for (std::vector<T>& buffer : buffers_) {
            buffer.reserve(size);
        }
    }

    // A copy of `list` for one walk at the next depth.
    Walk take(const std::vector<T>& list) {
        if (depth_ == buffers_.size()) {
            buffers_.emplace_back();
        }
        std::vector<T>& copy = buffers_[depth_];
        copy.assign(list.begin(), list.end());
        ++depth_;
        return Walk(*this, copy);
    }

  private:
    std::deque<std::vector<T>> buffers_;  // one per depth; a deque keeps them in place
    std::size_t depth_ = 0;               // walks under way
};

}  // namespace game
