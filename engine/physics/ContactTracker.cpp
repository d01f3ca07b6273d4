/*
 * Turns each step's overlaps into contact reports in two passes. merge() first joins the sorted
 * new pairs with the held ones and gives every entry a state; update() then walks the entries and
 * reports by state. A report may re-enter through remove(), which only marks entries Gone, so
 * references into the list stay valid until the walk ends. countIn() and retire() must balance for
 * the per-slot counts to hold.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace engine {

namespace {
// The order of pairs: by the serials of their first, then second colliders.
constexpr auto comesBefore = [](const ContactPair& a, const ContactPair& b) {
    // Sorting, merging and the binary search in touching() all rely on this one order.
    if (a.first.serial != b.first.serial) {
        return a.first.serial < b.first.serial;
    }
    return a.second.serial < b.second.serial;
};
}  // namespace

void ContactTracker::merge(const std::vector<ContactPair>& overlapping) {
    merged_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < entries_.size() || j < overlapping.size()) {
        // retire() has already taken these out of the counts, so they are dropped without a
        // report.
        if (i < entries_.size() && entries_[i].state == State::Gone) {
            ++i;
            continue;
        }
        // When neither side comes first, the pairs are equal and the contact lasts. Held 1-2 and
        // 1-3 against new 1-3 and 2-4 gives Leaving, Touching, Entering.
        bool takeOld = j == overlapping.size() ||
                       (i < entries_.size() && comesBefore(entries_[i].pair, overlapping[j]));
        bool takeNew = i == entries_.size() ||
                       (j < overlapping.size() && comesBefore(overlapping[j], entries_[i].pair));
        if (takeOld) {
            merged_.push_back({entries_[i++].pair, State::Leaving, kFirstHeard | kSecondHeard});
        } else if (takeNew) {
            const ContactPair& pair = overlapping[j++];
            merged_.push_back({pair, State::Entering, 0});
            countIn(pair.first.slot);
            countIn(pair.second.slot);
        } else {
            merged_.push_back({overlapping[j++], State::Touching, kFirstHeard | kSecondHeard});
            ++i;
        }
    }
    // Swapping keeps both buffers' capacity for later steps.
    entries_.swap(merged_);
}

void ContactTracker::countIn(uint32_t slot) {
    if (slot >= pairsInSlot_.size()) {
        pairsInSlot_.resize(slot + 1, 0u);
    }
    ++pairsInSlot_[slot];
}

// Call once per entry: a second call would wrap the unsigned counts below zero.
void ContactTracker::retire(Entry& entry) {
    entry.state = State::Gone;
    --pairsInSlot_[entry.pair.first.slot];
    --pairsInSlot_[entry.pair.second.slot];
}

void ContactTracker::update(std::vector<ContactPair>& overlapping, Sink& sink) {
    std::sort(overlapping.begin(), overlapping.end(), comesBefore);
    merge(overlapping);
    // Reports may call remove() (state changes only); the list keeps its shape.
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        Entry& e = entries_[k];
        const ContactPair pair = e.pair;
        switch (e.state) {
            case State::Entering:
                // State and heard are set before the report, so a remove() inside it sends exit to
                // the first side if the second leaves, and nothing to the second, which has not
                // heard enter, if the first leaves.
                e.state = State::Touching;
                e.heard = kFirstHeard;
                sink.report(ContactPhase::Enter, pair.first, pair.second, e.state);
                if (e.state == State::Touching) {
                    e.heard |= kSecondHeard;
                    sink.report(ContactPhase::Enter, pair.second, pair.first, e.state);
                }
                break;
            case State::Touching:
                sink.report(ContactPhase::Stay, pair.first, pair.second, e.state);
                if (e.state == State::Touching) {
                    sink.report(ContactPhase::Stay, pair.second, pair.first, e.state);
                }
                break;
            case State::Leaving:
                // Retired before reporting, so a remove() from inside the exit report skips this
                // pair and no side hears exit twice.
                retire(e);
                sink.report(ContactPhase::Exit, pair.first, pair.second, e.state);
                // The first exit report may have unregistered the second collider, and a Gone
                // state no longer shows that.
                if (sink.isRegistered(pair.second)) {
                    sink.report(ContactPhase::Exit, pair.second, pair.first, e.state);
                }
                break;
            case State::Gone:
                break;
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.state == State::Gone; });
}

void ContactTracker::reserve(std::size_t slots) {
    entries_.reserve(slots);
    merged_.reserve(slots);
    if (pairsInSlot_.size() < slots) {
        pairsInSlot_.resize(slots, 0u);
    }
}

bool ContactTracker::touching(const ContactPair& pair) const {
    auto at = std::lower_bound(
        entries_.begin(), entries_.end(), pair,
        [](const Entry& e, const ContactPair& p) { return comesBefore(e.pair, p); });
    // lower_bound finds the first entry not before the pair, so the reverse comparison settles
    // equality. Gone entries can still sit in the list.
    return at != entries_.end() && !comesBefore(pair, at->pair) && at->state != State::Gone;
}

void ContactTracker::remove(ColliderKey key, Sink& sink) {
    if (key.slot >= pairsInSlot_.size() || pairsInSlot_[key.slot] == 0) {
        return;
    }
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        Entry& e = entries_[k];
        // Matched by serial, since a slot can be used again by a later collider.
        bool isFirst = e.pair.first.serial == key.serial;
        if (e.state == State::Gone || (!isFirst && e.pair.second.serial != key.serial)) {
            continue;
        }
        ColliderKey other = isFirst ? e.pair.second : e.pair.first;
        bool otherHeard = (e.heard & (isFirst ? kSecondHeard : kFirstHeard)) != 0;
        retire(e);
        if (otherHeard) {
            sink.report(ContactPhase::Exit, other, key, e.state);
        }
    }
}

}  // namespace engine
