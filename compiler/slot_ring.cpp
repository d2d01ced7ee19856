// slot_ring.cpp - the ring's waits and marks, under one lock; the other
// side is woken after the lock is let go, so that it does not wake only to
// wait for the lock.
#include "slot_ring.h"

bool wait_until_empty(SlotRing &slots, int slot)
{
    std::unique_lock<std::mutex> held(slots.lock);
    slots.changed.wait(held, [&] { return !slots.full[slot] || slots.ended; });
    return !slots.ended;
}

void mark_full(SlotRing &slots, int slot)
{
    {
        std::lock_guard<std::mutex> held(slots.lock);
        slots.full[slot] = true;
    }
    slots.changed.notify_all();
}

bool wait_until_full(SlotRing &slots, int slot)
{
    std::unique_lock<std::mutex> held(slots.lock);
    slots.changed.wait(held, [&] { return slots.full[slot] || slots.ended; });
    return slots.full[slot];
}

void mark_empty(SlotRing &slots, int slot)
{
    {
        std::lock_guard<std::mutex> held(slots.lock);
        slots.full[slot] = false;
    }
    slots.changed.notify_all();
}

void end_slots(SlotRing &slots)
{
    {
        std::lock_guard<std::mutex> held(slots.lock);
        slots.ended = true;
    }
    slots.changed.notify_all();
}
