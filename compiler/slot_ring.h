// slot_ring.h - the handoff between a thread that fills buffers and one
// that empties them: a ring of slots, each full or empty, taken in turn by
// both sides, and an end that either side may tell. With more slots than
// two the filling side seldom waits for a late wake of the other.
#ifndef VOSKAR_COMPILER_SLOT_RING_H
#define VOSKAR_COMPILER_SLOT_RING_H

#include <condition_variable>
#include <mutex>

inline constexpr int RING_SLOTS = 4;

struct SlotRing {
    std::mutex lock;                // guards full and ended
    std::condition_variable changed;
    bool full[RING_SLOTS] = {};
    bool ended = false;             // no more slots will be filled, or emptied
};

// The slot both sides take after slot.
constexpr int next_slot(int slot)
{
    return (slot + 1) % RING_SLOTS;
}

// The filling side: wait until slot is empty; false when the end was told.
bool wait_until_empty(SlotRing &slots, int slot);
// The filling side: slot holds what the other side is to take.
void mark_full(SlotRing &slots, int slot);
// The emptying side: wait until slot is full; false when it is empty and
// the end was told.
bool wait_until_full(SlotRing &slots, int slot);
// The emptying side: slot may be filled again.
void mark_empty(SlotRing &slots, int slot);
// Either side: nothing more is to come, or to be taken; wakes the other.
void end_slots(SlotRing &slots);

#endif
