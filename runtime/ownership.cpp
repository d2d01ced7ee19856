// ownership.cpp - what the runtime allocated, so that vsk_release frees
// exactly that and nothing the program built. The fixed layouts have no room
// for it, so every held block carries a header and is filed under a key: a
// value copy under the record it was made for, a load under its own records
// (the block a loaded command's first points to). A command is thus known by
// its records, not by where its CommandDef lies: a copy of it releases alike.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace {

struct Key;

struct alignas(16) Held {
    Held *prev, *next;
    Key *key;
    voskar::Holding kind;
};

// The blocks filed under one key.
struct Key {
    const void *address;
    Held *first;
    Key *next;
};

enum { BUCKETS = 1024 };
Key *buckets[BUCKETS];
int lock_word = 0;              // several threads may parse several commands

void lock()
{
    while (__atomic_exchange_n(&lock_word, 1, __ATOMIC_ACQUIRE) != 0) {
    }
}

void unlock()
{
    __atomic_store_n(&lock_word, 0, __ATOMIC_RELEASE);
}

Key **bucket_of(const void *address)
{
    uintptr_t a = reinterpret_cast<uintptr_t>(address);
    return &buckets[(a >> 4 ^ a >> 14) % BUCKETS];
}

// The key entry of address, made when create is set; null otherwise.
Key *key_of(const void *address, bool create)
{
    Key **bucket = bucket_of(address);
    for (Key *k = *bucket; k != nullptr; k = k->next)
        if (k->address == address)
            return k;
    if (!create)
        return nullptr;
    Key *k = static_cast<Key *>(std::malloc(sizeof(Key)));
    if (k != nullptr) {
        k->address = address;
        k->first = nullptr;
        k->next = *bucket;
        *bucket = k;
    }
    return k;
}

// Unlink h from its key and free it; a key left empty goes too.
void release_held(Held *h)
{
    Key *key = h->key;
    if (h->prev != nullptr)
        h->prev->next = h->next;
    else
        key->first = h->next;
    if (h->next != nullptr)
        h->next->prev = h->prev;
    std::free(h);
    if (key->first != nullptr)
        return;
    for (Key **link = bucket_of(key->address); *link != nullptr; link = &(*link)->next)
        if (*link == key) {
            *link = key->next;
            std::free(key);
            return;
        }
}

// A held block of size bytes filed under address (null: under itself).
void *hold_under(const void *address, voskar::Holding kind, size_t size)
{
    Held *h = static_cast<Held *>(std::malloc(sizeof(Held) + size));
    if (h == nullptr)
        return nullptr;
    lock();
    Key *key = key_of(address != nullptr ? address : h + 1, true);
    if (key == nullptr) {
        unlock();
        std::free(h);
        return nullptr;
    }
    h->key = key;
    h->kind = kind;
    h->prev = nullptr;
    h->next = key->first;
    if (key->first != nullptr)
        key->first->prev = h;
    key->first = h;
    unlock();
    return h + 1;
}

// Free record's held values of kind (every kind of value: -1); its value
// goes null when it was one of them. A load filed under the same address
// (the first record of a load is where the load begins) stays.
void drop_values(ParamDef *record, int kind)
{
    Key *key = key_of(record, false);
    for (Held *h = key != nullptr ? key->first : nullptr, *next; h != nullptr; h = next) {
        next = h->next;
        if (h->kind == voskar::HOLD_LOAD || (kind >= 0 && h->kind != kind))
            continue;
        if (record->value == reinterpret_cast<const char *>(h + 1))
            record->value = nullptr;
        release_held(h);                        // the key goes with its last block
    }
}

}

void *voskar::hold_load(size_t size)
{
    return hold_under(nullptr, HOLD_LOAD, size);
}

char *voskar::hold_text(ParamDef *record, Holding kind, const char *text, size_t length)
{
    char *copy = static_cast<char *>(hold_under(record, kind, length + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

void voskar::drop(ParamDef *record, const void *block)
{
    if (block == nullptr)
        return;
    lock();
    Key *key = key_of(record, false);
    for (Held *h = key != nullptr ? key->first : nullptr; h != nullptr; h = h->next)
        if (h + 1 == block) {
            if (h->kind == HOLD_VALUE)
                release_held(h);
            break;
        }
    unlock();
}

void voskar::drop_parse_values(CommandDef *command)
{
    lock();
    for (ParamDef *p = command->first; p != nullptr; p = p->next)
        drop_values(p, HOLD_VALUE);
    unlock();
}

extern "C" void vsk_release(CommandDef *command)
{
    if (command == nullptr)
        return;
    lock();
    for (ParamDef *p = command->first; p != nullptr; p = p->next)
        drop_values(p, -1);
    Key *key = command->first != nullptr ? key_of(command->first, false) : nullptr;
    for (Held *h = key != nullptr ? key->first : nullptr; h != nullptr; h = h->next)
        if (h->kind == voskar::HOLD_LOAD) {     // first is where a load begins
            release_held(h);
            command->count = 0;
            command->first = nullptr;
            break;
        }
    unlock();
}
