// ContactTracker: the set of collider pairs in contact, and the enter, stay and
// exit reports that keep it in step with the physics world.
//
// Design note. Each physics step hands over all of the step's overlapping pairs,
// gathered before any report goes out. The tracker sorts them by the colliders'
// serials (the order in which the colliders were enabled), merges them with the
// pairs it already holds, and reports pair by pair in that order: enter for a new
// pair, stay for a lasting one, exit for one that ended; each report goes first to
// the side enabled first. Reports run game code, which may disable colliders or
// destroy and create objects in the middle of the list. So nothing is inserted or
// erased while reports run: every pair carries its own state, and a collider that
// leaves (remove) marks its pairs gone, reports exit to the side that remains (if
// it heard enter), and makes the step's later reports of those pairs fall away.
// One corner stays: when a report ends its own pair, the components of that object
// that come after the one reporting hear only the exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Names a registered collider: its slot in the physics system's table and the
// serial that tells it apart from later colliders in the same slot.
struct ColliderKey {
    uint32_t slot = 0;
    uint64_t serial = 0;
};

// Two colliders in contact; `first` has the lower serial.
struct ContactPair {
    ColliderKey first;
    ColliderKey second;
};

// What a contact report says.
enum class ContactPhase : uint8_t { Enter, Stay, Exit };

class ContactTracker {
  public:
    // Where a pair stands while a step's reports run.
    enum class State : uint8_t { Entering, Touching, Leaving, Gone };

    // Receives the reports (the physics system).
    class Sink {
      public:
        virtual ~Sink() = default;
        // True while the collider is registered with the physics world.
        virtual bool isRegistered(ColliderKey key) const = 0;
        // Tells `to`'s object about `other`. For enter and stay, `state` is the pair's
        // live state: stop telling once it is no longer Touching.
        virtual void report(ContactPhase phase, ColliderKey to, ColliderKey other,
                            const State& state) = 0;
    };

    // Takes a step's overlapping pairs (any order, each once; the vector is sorted in
    // place) and reports enter, stay and exit.
    void update(std::vector<ContactPair>& overlapping, Sink& sink);
    // `key` leaves the physics world: each of its pairs in contact ends, and the
    // other side hears exit. Call it while `key` can still be resolved.
    void remove(ColliderKey key, Sink& sink);
    // Makes room for `slots` collider slots and as many pairs, so that steps within
    // that do not grow the tracker's lists.
    void reserve(std::size_t slots);
    // True while the pair is in contact (it was in the last step's set and has not
    // ended since).
    bool touching(const ContactPair& pair) const;

  private:
    // Which sides have heard enter (a report may end the pair before the second does).
    static constexpr uint8_t kFirstHeard = 1;
    static constexpr uint8_t kSecondHeard = 2;

    struct Entry {
        ContactPair pair;
        State state = State::Gone;
        uint8_t heard = 0;
    };

    void merge(const std::vector<ContactPair>& overlapping);
    void countIn(uint32_t slot);
    void retire(Entry& entry);

    std::vector<Entry> entries_;         // sorted by pair
    std::vector<Entry> merged_;          // scratch for the next list
    std::vector<uint32_t> pairsInSlot_;  // entries not gone per collider slot (skips idle removes)
};

}  // namespace engine
