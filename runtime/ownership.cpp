// ownership.cpp - what the runtime allocated for each command, so that
// vsk_release frees exactly that and nothing the program built. The fixed
// layouts have no room for it, so every held block carries a header and
// the blocks of one command are a list, found by the command's address.
#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace {

struct alignas(16) Held {
    Held *prev, *next;
    voskar::Holding kind;
};

struct Owner {
    const CommandDef *command;
    Held *first;
    Owner *next;
};

Owner *owners = nullptr;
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

// The owner entry of command, made when create is set; null otherwise.
Owner *owner_of(const CommandDef *command, bool create)
{
    for (Owner *o = owners; o != nullptr; o = o->next)
        if (o->command == command)
            return o;
    if (!create)
        return nullptr;
    Owner *o = static_cast<Owner *>(std::malloc(sizeof(Owner)));
    if (o != nullptr) {
        o->command = command;
        o->first = nullptr;
        o->next = owners;
        owners = o;
    }
    return o;
}

void forget_owner(Owner *owner)
{
    for (Owner **link = &owners; *link != nullptr; link = &(*link)->next)
        if (*link == owner) {
            *link = owner->next;
            std::free(owner);
            return;
        }
}

void unlink(Owner *owner, Held *h)
{
    if (h->prev != nullptr)
        h->prev->next = h->next;
    else
        owner->first = h->next;
    if (h->next != nullptr)
        h->next->prev = h->prev;
}

// A record of command whose value is this block no longer shows it.
void forget_value(CommandDef *command, const Held *h)
{
    for (ParamDef *p = command->first; p != nullptr; p = p->next)
        if (p->value == reinterpret_cast<const char *>(h + 1))
            p->value = nullptr;
}

}

void *voskar::hold(const CommandDef *command, Holding kind, size_t size)
{
    Held *h = static_cast<Held *>(std::malloc(sizeof(Held) + size));
    if (h == nullptr)
        return nullptr;
    lock();
    Owner *owner = owner_of(command, true);
    if (owner == nullptr) {
        unlock();
        std::free(h);
        return nullptr;
    }
    h->kind = kind;
    h->prev = nullptr;
    h->next = owner->first;
    if (owner->first != nullptr)
        owner->first->prev = h;
    owner->first = h;
    unlock();
    return h + 1;
}

char *voskar::hold_text(const CommandDef *command, Holding kind, const char *text, size_t length)
{
    char *copy = static_cast<char *>(hold(command, kind, length + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

void voskar::drop(const CommandDef *command, const void *block)
{
    if (block == nullptr)
        return;
    lock();
    Owner *owner = owner_of(command, false);
    Held *h = owner != nullptr ? owner->first : nullptr;
    while (h != nullptr && static_cast<const void *>(h + 1) != block)
        h = h->next;
    if (h != nullptr && h->kind == HOLD_VALUE) {
        unlink(owner, h);
        std::free(h);
        if (owner->first == nullptr)
            forget_owner(owner);
    }
    unlock();
}

bool voskar::drop_all(CommandDef *command, int kind)
{
    bool load = false;
    lock();
    Owner *owner = owner_of(command, false);
    // Values first: their records may lie in a load of the same command.
    for (int pass = 0; owner != nullptr && pass < 2; ++pass)
        for (Held *h = owner->first, *next; h != nullptr; h = next) {
            next = h->next;
            bool is_load = h->kind == HOLD_LOAD;
            if (is_load != (pass == 1) || (kind >= 0 && h->kind != kind))
                continue;
            unlink(owner, h);
            load = load || is_load;
            if (!is_load)
                forget_value(command, h);
            std::free(h);
        }
    if (owner != nullptr && owner->first == nullptr)
        forget_owner(owner);
    unlock();
    return load;
}

extern "C" void vsk_release(CommandDef *command)
{
    if (command == nullptr)
        return;
    if (voskar::drop_all(command, -1)) {
        command->count = 0;
        command->first = nullptr;
    }
}
