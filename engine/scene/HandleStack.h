// HandleStack: the handles the world's walks over the tree hold (the objects
// still to visit, the components of the object being visited), kept from walk
// to walk so a steady frame's walk does not allocate.
//
// Design note. Walks nest: a step a walk calls may activate, deactivate or
// destroy other objects, which walks again. So the walks share one stack, each
// owning the segment it pushed on top (a Segment) until it ends; an inner walk's
// segment is gone before the outer walk touches its own again. A walk reads its
// handles by position, never through a reference held across a step: an inner
// walk may grow the stack and move it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {

class HandleStack {
  public:
    // The handles one walk pushed; dropped when the walk ends.
    class Segment {
      public:
        explicit Segment(HandleStack& stack)
            : handles_(stack.handles_), base_(stack.handles_.size()) {}
        ~Segment() { handles_.resize(base_); }
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

        void push(Handle handle) { handles_.push_back(handle); }
        // Takes the handle pushed last (the segment must not be empty).
        Handle pop() {
            Handle top = handles_.back();
            handles_.pop_back();
            return top;
        }
        bool empty() const { return handles_.size() == base_; }
        std::size_t size() const { return handles_.size() - base_; }
        Handle operator[](std::size_t index) const { return handles_[base_ + index]; }

      private:
        std::vector<Handle>& handles_;
        std::size_t base_;
    };

    // A stack with room for `capacity` handles before it first grows.
    explicit HandleStack(std::size_t capacity) { handles_.reserve(capacity); }
    HandleStack(const HandleStack&) = delete;
    HandleStack& operator=(const HandleStack&) = delete;

  private:
    std::vector<Handle> handles_;
};

}  // namespace engine
