// two_slots.h - the handoff between a thread that fills buffers and one
// that empties them: two slots, each full or empty, taken in turn by both
// sides, and an end that either side may tell.
#ifndef VOSKAR_COMPILER_TWO_SLOTS_H
#define VOSKAR_COMPILER_TWO_SLOTS_H

#include <condition_variable>
#include <mutex>

struct TwoSlots {
    std::mutex lock;                // guards full and ended
    std::condition_variable changed;
    bool full[2] = {false, false};
    bool ended = false;             // no more slots will be filled, or emptied
};

// The filling side: wait until slot is empty; false when the end was told.
bool wait_until_empty(TwoSlots &slots, int slot);
// The filling side: slot holds what the other side is to take.
void mark_full(TwoSlots &slots, int slot);
// The emptying side: wait until slot is full; false when it is empty and
// the end was told.
bool wait_until_full(TwoSlots &slots, int slot);
// The emptying side: slot may be filled again.
void mark_empty(TwoSlots &slots, int slot);
// Either side: nothing more is to come, or to be taken; wakes the other.
void end_slots(TwoSlots &slots);

#endif
