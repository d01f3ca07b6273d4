// KeptQueue<T>: a first-in, first-out queue that keeps its storage. Taking the
// front only moves a mark, and an emptied queue starts again at the front of the
// same storage, so a queue that fills and drains all game long (the steps of a
// filling bar) reaches the heap only when it holds more than ever before. A taken
// item stays in the storage as it was left (moved from, as the callers do) until
// the queue empties or the slot is used again.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace game {

template <class T>
class KeptQueue {
  public:
    // True when nothing is queued.
    bool empty() const { return head_ == items_.size(); }
    // Number of queued items.
    std::size_t size() const { return items_.size() - head_; }
    // The next item; the queue must not be empty.
    T& front() { return items_[head_]; }
    // The item `index` places behind the next one.
    T& operator[](std::size_t index) { return items_[head_ + index]; }

    // Makes room for `count` queued items.
    void reserve(std::size_t count) { items_.reserve(count); }

    // Queues an item made from `args` last.
    template <class... Args>
    void emplace_back(Args&&... args) {
        makeRoomAtBack();
        items_.emplace_back(std::forward<Args>(args)...);
    }
    // Queues `item` first.
    void push_front(T item) {
        if (head_ > 0) {
            items_[--head_] = std::move(item);
        } else {
            items_.insert(items_.begin(), std::move(item));
        }
    }
    // Drops the next item; the queue must not be empty.
    void pop_front() {
        ++head_;
        if (empty()) {
            items_.clear();
            head_ = 0;
        }
    }

  private:
    // Slides the queued items to the front of the storage when only the taken
    // ones stand between the back and a reallocation.
    void makeRoomAtBack() {
        if (head_ > 0 && items_.size() == items_.capacity()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }

    std::vector<T> items_;
    std::size_t head_ = 0;  // index of the next item
};

}  // namespace game
