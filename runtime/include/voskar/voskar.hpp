// voskar/voskar.hpp - the runtime for C++17 programs: a Command that owns
// what the runtime allocated for it, parses without exiting, and throws
// voskar::Error on any failure. Header-only, over the calls of params.h.
#ifndef VOSKAR_VOSKAR_HPP
#define VOSKAR_VOSKAR_HPP

#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <voskar/params.h>

namespace voskar {

// A failed load or parse: what() is the message without its line feed.
class Error : public std::runtime_error {
public:
    Error(int code, const std::string &message) : std::runtime_error(message), code_(code) {}
    int code() const noexcept { return code_; }

    // The error a returning call filled in, which it then frees.
    static Error from(VskError &error)
    {
        // Where memory for the message failed, the runtime's memory message.
        std::string text = error.message != nullptr ? error.message
                           : vsk_message_format(error.code == VSK_NO_MEMORY_FOR_SWITCH
                                                    ? VSK_NO_MEMORY_FOR_SWITCH
                                                    : VSK_NO_MEMORY);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        int code = error.code;
        vsk_error_free(&error);
        return Error(code, text);
    }

private:
    int code_;
};

// A view of one ParamDef; it and its string_views live until the next
// parse or the end of the Command.
class Record {
public:
    explicit Record(ParamDef *record) : record_(record) {}
    std::string_view name() const
    {
        std::size_t n = 0;
        while (n < sizeof record_->name && record_->name[n] != '\0')
            ++n;
        return std::string_view(record_->name, n);
    }
    ParamStatus status() const { return record_->status; }
    bool on() const { return vsk_is_on(record_) != 0; }
    bool negated() const { return record_->status == ST_NEGATED; }
    std::optional<std::string_view> value() const
    {
        const char *text = vsk_value(record_);
        if (text == nullptr)
            return std::nullopt;
        return std::string_view(text);
    }
    ParamDef *get() const { return record_; }

private:
    ParamDef *record_;
};

// One function's command line: loaded from a library or built by the
// program. Move-only; releases what the runtime allocated for it.
class Command {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Record;
        iterator() : at_(nullptr) {}
        explicit iterator(ParamDef *at) : at_(at) {}
        Record operator*() const { return Record(at_); }
        iterator &operator++()
        {
            at_ = at_->next;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            at_ = at_->next;
            return before;
        }
        bool operator==(const iterator &other) const { return at_ == other.at_; }
        bool operator!=(const iterator &other) const { return at_ != other.at_; }

    private:
        ParamDef *at_;
    };

    static Command load(const std::string &library, const std::string &function)
    {
        Command command;
        VskError error = {0, nullptr};
        if (vsk_load(library.c_str(), function.c_str(), command.definition_.get(), &error) != 0)
            throw Error::from(error);
        return command;
    }

    static Command load(const void *bytes, std::size_t size, const std::string &library,
                        const std::string &function)
    {
        Command command;
        VskError error = {0, nullptr};
        if (vsk_load_memory(bytes, size, library.c_str(), function.c_str(),
                            command.definition_.get(), &error) != 0)
            throw Error::from(error);
        return command;
    }

    // A definition the program built: its records stay the program's.
    explicit Command(CommandDef definition) : definition_(new CommandDef(definition)) {}

    Command(Command &&other) noexcept = default;
    Command &operator=(Command &&other) noexcept
    {
        if (this != &other) {
            release();
            definition_ = std::move(other.definition_);
        }
        return *this;
    }
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;
    ~Command() { release(); }

    // argv[0] is the program; missing required parameters are asked for on
    // the console.
    void parse(int argc, char **argv) { run(argc, argv, nullptr); }

    // The arguments without a program name; nothing is asked for (a missing
    // required parameter is ?VSK05).
    void parse(const std::vector<std::string> &arguments)
    {
        std::vector<char *> argv = vector_of(arguments);
        run(static_cast<int>(arguments.size() + 1), argv.data(), &vsk_no_prompts);
    }

    // The same, with ask answering for missing required parameters (by
    // their label); an exception from ask is thrown again after the parse.
    void parse(const std::vector<std::string> &arguments,
               std::function<std::optional<std::string>(std::string_view label)> ask)
    {
        std::vector<char *> argv = vector_of(arguments);
        Asking asking{&ask, nullptr};
        VskPrompter prompter = {&Command::answer, &asking};
        VskError error = {0, nullptr};
        int code = vsk_parse(get(), static_cast<int>(arguments.size() + 1), argv.data(),
                             &prompter, &error);
        if (asking.thrown) {
            vsk_error_free(&error);
            std::rethrow_exception(asking.thrown);
        }
        if (code != 0)
            throw Error::from(error);
    }

    // The record of that name (letters a-z folded); std::out_of_range when none.
    Record operator[](std::string_view name) const
    {
        std::string key(name);
        ParamDef *record = key.find('\0') == std::string::npos
                               ? vsk_find(definition_.get(), key.c_str())
                               : nullptr;               // no whole name holds a NUL
        if (record == nullptr)
            throw std::out_of_range("no parameter or switch named " + key);
        return Record(record);
    }

    iterator begin() const { return iterator(definition_ ? definition_->first : nullptr); }
    iterator end() const { return iterator(); }

    // The definition itself; the Command keeps ownership of what it shows.
    CommandDef *get() { return definition_.get(); }

private:
    // The runtime knows a command by its address: it stays put on the heap.
    Command() : definition_(new CommandDef{0, nullptr}) {}

    struct Asking {
        std::function<std::optional<std::string>(std::string_view)> *ask;
        std::exception_ptr thrown;
    };

    static char *answer(void *context, const char *label)
    {
        Asking *asking = static_cast<Asking *>(context);
        try {
            std::optional<std::string> text = (*asking->ask)(label);
            if (!text)
                return nullptr;
            char *copy = static_cast<char *>(std::malloc(text->size() + 1));
            if (copy != nullptr)
                std::memcpy(copy, text->c_str(), text->size() + 1);
            return copy;
        } catch (...) {
            asking->thrown = std::current_exception();
            return nullptr;
        }
    }

    static std::vector<char *> vector_of(const std::vector<std::string> &arguments)
    {
        static char program[] = "";
        std::vector<char *> argv{program};
        for (const std::string &a : arguments)
            argv.push_back(const_cast<char *>(a.c_str()));   // never written through
        argv.push_back(nullptr);
        return argv;
    }

    void run(int argc, char *const *argv, const VskPrompter *prompter)
    {
        VskError error = {0, nullptr};
        if (vsk_parse(get(), argc, argv, prompter, &error) != 0)
            throw Error::from(error);
    }

    void release()
    {
        if (definition_)
            vsk_release(definition_.get());
    }

    std::unique_ptr<CommandDef> definition_;
};

}

#endif
