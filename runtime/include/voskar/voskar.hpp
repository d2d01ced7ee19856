// voskar/voskar.hpp - the runtime for C++17 programs: a Command that owns
// what the runtime allocated for it, parses without exiting, and throws
// voskar::Error on any failure. Header-only, over the calls of params.h;
// every message it shows is the runtime's own.
#ifndef VOSKAR_VOSKAR_HPP
#define VOSKAR_VOSKAR_HPP

#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <voskar/params.h>

namespace voskar {

class Command;
class VerbCall;

// A failed load or parse: what() is the message without its line feed. It
// keeps the runtime's error, which subject() and Command::suggest read.
class Error : public std::runtime_error {
public:
    // An error with this code and text and no subject.
    Error(int code, const std::string &message)
        : std::runtime_error(message), code_(static_cast<VskCode>(code))
    {
    }

    VskCode code() const noexcept { return code_; }

    // The text the message quotes between its single quotes; none where it
    // quotes nothing (or memory for the message could not be had).
    std::optional<std::string_view> subject() const
    {
        const char *text = kept_ ? vsk_error_subject(kept_.get()) : nullptr;
        if (text == nullptr)
            return std::nullopt;
        return std::string_view(text);
    }

    // Where the refused word came from: "environment variable NAME" or
    // "NAME:LINE" of a response file; none for the command line.
    std::optional<std::string_view> origin() const
    {
        const char *text = kept_ ? vsk_error_origin(kept_.get()) : nullptr;
        if (text == nullptr)
            return std::nullopt;
        return std::string_view(text);
    }

private:
    friend class Command;
    friend class VerbCall;
class VerbCall;

    struct Free {
        void operator()(VskError *error) const
        {
            vsk_error_free(error);
            delete error;
        }
    };

    Error(const std::string &message, std::shared_ptr<const VskError> kept)
        : std::runtime_error(message), code_(static_cast<VskCode>(kept->code)),
          kept_(std::move(kept))
    {
    }

    // The text of the runtime's message code without its line feed.
    static std::string text_of(const char *message)
    {
        std::string text = message != nullptr ? message : "";
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    // The memory message (?VSK06) as an Error.
    static Error no_memory()
    {
        return Error(VSK_NO_MEMORY, text_of(vsk_message_format(VSK_NO_MEMORY)));
    }

    // The error a returning call filled in: the Error takes its message over
    // and leaves error {0, NULL}. Where the message is null (no memory for
    // it), what() is the runtime's memory message for that code.
    static Error taking(VskError &error)
    {
        const char *message = error.message;
        if (message == nullptr)
            message = vsk_message_format(error.code == VSK_NO_MEMORY_FOR_SWITCH
                                             ? VSK_NO_MEMORY_FOR_SWITCH
                                             : VSK_NO_MEMORY);
        VskError *kept = new (std::nothrow) VskError(error);
        if (kept == nullptr) {
            vsk_error_free(&error);
            throw std::bad_alloc();
        }
        error.code = 0;
        error.message = nullptr;
        std::shared_ptr<const VskError> owner(kept, Free());   // frees it if this throws
        return Error(text_of(message), std::move(owner));
    }

    const VskError *kept() const noexcept { return kept_.get(); }

    VskCode code_;
    std::shared_ptr<const VskError> kept_;
};

// A view of one ParamDef (ConstRecord: without write access to it); it and
// its string_views live until the next parse or the end of the Command.
template <typename Definition> class BasicRecord {
public:
    explicit BasicRecord(Definition *record) : record_(record) {}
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
    Definition *get() const { return record_; }

private:
    Definition *record_;
};

using Record = BasicRecord<ParamDef>;
using ConstRecord = BasicRecord<const ParamDef>;

// The tag of the parses that ask nothing yet: a required parameter still
// absent stays ST_ABSENT until Command::prompt_missing asks for it.
struct deferred_t {
    explicit constexpr deferred_t() = default;
};
inline constexpr deferred_t defer_prompts{};

// Where a parse takes more words from: the switches of the environment
// variable named environment (empty: none; "%s" in it stands for the
// chosen function's name in a verb parse), and response files ("@NAME").
struct ParseOptions {
    std::string environment;
    bool response_files = false;
};

// The runtime's options for these, with prompter; they refer to
// options.environment, which must outlive them.
inline VskParseOptions runtime_options(const ParseOptions &options, const VskPrompter *prompter)
{
    VskParseOptions with;
    with.size = sizeof with;
    with.prompter = prompter;
    with.environment = options.environment.empty() ? nullptr : options.environment.c_str();
    with.response_files = options.response_files ? 1 : 0;
    return with;
}

// One function's command line: loaded from a library or built by the
// program. Move-only; releases what the runtime allocated for it.
class Command {
public:
    // What ask answers for a prompt label: a text, or none (?VSK05).
    using Ask = std::function<std::optional<std::string>(std::string_view label)>;

    // The records in list order. Dereferencing gives a record view by value,
    // so it is an input iterator in the classic sense (and a forward one
    // for C++20's concepts, which allow that).
    template <typename View> class basic_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = View;
        using difference_type = std::ptrdiff_t;
        using reference = View;
        struct pointer {                        // what operator-> gives
            View view;
            const View *operator->() const { return &view; }
        };
        basic_iterator() : at_(nullptr) {}
        explicit basic_iterator(decltype(std::declval<View>().get()) at) : at_(at) {}
        View operator*() const { return View(at_); }
        pointer operator->() const { return pointer{View(at_)}; }
        basic_iterator &operator++()
        {
            at_ = at_->next;
            return *this;
        }
        basic_iterator operator++(int)
        {
            basic_iterator before = *this;
            at_ = at_->next;
            return before;
        }
        bool operator==(const basic_iterator &other) const { return at_ == other.at_; }
        bool operator!=(const basic_iterator &other) const { return at_ != other.at_; }

    private:
        decltype(std::declval<View>().get()) at_;
    };
    using iterator = basic_iterator<Record>;
    using const_iterator = basic_iterator<ConstRecord>;

    static Command load(const std::string &library, const std::string &function)
    {
        Command command;
        VskError error = {0, nullptr};
        if (vsk_load(library.c_str(), function.c_str(), command.definition_.get(), &error) != 0)
            throw Error::taking(error);
        return command;
    }

    static Command load(const void *bytes, std::size_t size, const std::string &library,
                        const std::string &function)
    {
        Command command;
        VskError error = {0, nullptr};
        if (vsk_load_memory(bytes, size, library.c_str(), function.c_str(),
                            command.definition_.get(), &error) != 0)
            throw Error::taking(error);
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

    // The same, ask answering for missing required parameters (by their
    // label); an exception from ask is thrown again after the parse.
    void parse(int argc, char *const *argv, Ask ask) { run_asking(argc, argv, ask); }

    // The same, asking nothing: required parameters still absent stay
    // ST_ABSENT (see prompt_missing).
    void parse(int argc, char *const *argv, deferred_t)
    {
        run(argc, argv, &vsk_defer_prompts);
    }

    // The arguments without a program name; nothing is asked for (a missing
    // required parameter is ?VSK05).
    void parse(const std::vector<std::string> &arguments)
    {
        std::vector<char *> argv = vector_of(arguments);
        run(static_cast<int>(arguments.size() + 1), argv.data(), &vsk_no_prompts);
    }

    // The same, with ask answering for missing required parameters.
    void parse(const std::vector<std::string> &arguments, Ask ask)
    {
        std::vector<char *> argv = vector_of(arguments);
        run_asking(static_cast<int>(arguments.size() + 1), argv.data(), ask);
    }

    // The same, asking nothing yet.
    void parse(const std::vector<std::string> &arguments, deferred_t)
    {
        std::vector<char *> argv = vector_of(arguments);
        run(static_cast<int>(arguments.size() + 1), argv.data(), &vsk_defer_prompts);
    }

    // Each parse above with options: the variable's switches before the
    // arguments, and response files.
    void parse(int argc, char **argv, const ParseOptions &options)
    {
        run(argc, argv, nullptr, &options);
    }
    void parse(int argc, char *const *argv, const ParseOptions &options, Ask ask)
    {
        run_asking(argc, argv, ask, &options);
    }
    void parse(int argc, char *const *argv, const ParseOptions &options, deferred_t)
    {
        run(argc, argv, &vsk_defer_prompts, &options);
    }
    void parse(const std::vector<std::string> &arguments, const ParseOptions &options)
    {
        std::vector<char *> argv = vector_of(arguments);
        run(static_cast<int>(arguments.size() + 1), argv.data(), &vsk_no_prompts, &options);
    }
    void parse(const std::vector<std::string> &arguments, const ParseOptions &options, Ask ask)
    {
        std::vector<char *> argv = vector_of(arguments);
        run_asking(static_cast<int>(arguments.size() + 1), argv.data(), ask, &options);
    }
    void parse(const std::vector<std::string> &arguments, const ParseOptions &options,
               deferred_t)
    {
        std::vector<char *> argv = vector_of(arguments);
        run(static_cast<int>(arguments.size() + 1), argv.data(), &vsk_defer_prompts, &options);
    }

    // After a deferred parse: ask on the console for every required
    // parameter still absent, as a parse's last step does.
    void prompt_missing()
    {
        VskError error = {0, nullptr};
        if (vsk_prompt_missing(get(), nullptr, &error) != 0)
            throw Error::taking(error);
    }

    // The same, ask answering.
    void prompt_missing(Ask ask)
    {
        Asking asking{&ask, nullptr, false};
        VskPrompter prompter = {&Command::answer, &asking};
        VskError error = {0, nullptr};
        int code = vsk_prompt_missing(get(), &prompter, &error);
        settle(asking, code, error);
    }

    // What the user may have meant by the switch that error refused, one
    // switch a line (without line ends); for a refused command word
    // (?VSK17, ?VSK18) the functions it may have meant; none for other
    // errors.
    std::vector<std::string> suggest(const Error &error) const
    {
        return suggestions(definition_.get(), error);
    }

    // The usage text of the definition with program as its name.
    std::string usage(std::string_view program) const
    {
        std::string name(program);
        int length = vsk_format_usage(definition_.get(), name.c_str(), nullptr, 0);
        if (length < 0)
            throw Error::no_memory();
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        if (vsk_format_usage(definition_.get(), name.c_str(), buffer.data(), buffer.size()) < 0)
            throw Error::no_memory();
        return std::string(buffer.data(), static_cast<std::size_t>(length));
    }

    // The HELP text of the record of that name (letters a-z folded): empty
    // for a record without one, none for no such record or a Command whose
    // definition the runtime did not load.
    std::optional<std::string_view> help(std::string_view name) const
    {
        std::string wanted(name);
        const char *text = vsk_help(definition_.get(), wanted.c_str());
        if (text == nullptr)
            return std::nullopt;
        return std::string_view(text);
    }

    // The help text of the definition with program as its name: the usage
    // text with the description lines and each record's HELP text wrapped
    // at width columns (0: 80; below 20: 20).
    std::string help_text(std::string_view program, int width = 80) const
    {
        std::string name(program);
        int length = vsk_format_help(definition_.get(), name.c_str(), width, nullptr, 0);
        if (length < 0)
            throw Error::no_memory();
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        if (vsk_format_help(definition_.get(), name.c_str(), width, buffer.data(),
                            buffer.size()) < 0)
            throw Error::no_memory();
        return std::string(buffer.data(), static_cast<std::size_t>(length));
    }

    // The record of that name (letters a-z folded); std::out_of_range when none.
    Record operator[](std::string_view name) { return Record(find(name)); }
    ConstRecord operator[](std::string_view name) const { return ConstRecord(find(name)); }

    iterator begin() { return iterator(definition_ ? definition_->first : nullptr); }
    iterator end() { return iterator(); }
    const_iterator begin() const
    {
        return const_iterator(definition_ ? definition_->first : nullptr);
    }
    const_iterator end() const { return const_iterator(); }

    // The definition itself (null for a moved-from Command); the Command
    // keeps ownership of what it shows.
    CommandDef *get() { return definition_.get(); }
    const CommandDef *get() const { return definition_.get(); }

private:
    friend class VerbCall;
    friend std::vector<std::string> suggest(const Error &error);

    // The lines vsk_suggest gives for error against definition.
    static std::vector<std::string> suggestions(const CommandDef *definition, const Error &error)
    {
        std::vector<std::string> lines;
        if (error.kept() == nullptr)
            return lines;
        std::vector<char> buffer(256);
        for (;;) {
            int count = vsk_suggest(definition, error.kept(), buffer.data(), buffer.size());
            if (count < 0)
                throw Error::no_memory();
            if (std::strlen(buffer.data()) + 1 < buffer.size())
                break;                          // not cut: the whole text
            buffer.resize(buffer.size() * 2);
        }
        std::string_view text(buffer.data());
        for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            lines.emplace_back(text.substr(at, end - at));
        }
        return lines;
    }

    // A loaded Command; the runtime knows a load by its records, so the
    // definition may move with the Command. A moved-from one holds none.
    Command() : definition_(new CommandDef{0, nullptr}) {}

    struct Asking {
        Ask *ask;
        std::exception_ptr thrown;
        bool out_of_memory;
    };

    static char *answer(void *context, const char *label)
    {
        Asking *asking = static_cast<Asking *>(context);
        try {
            std::optional<std::string> text = (*asking->ask)(label);
            if (!text)
                return nullptr;
            char *copy = static_cast<char *>(std::malloc(text->size() + 1));
            if (copy == nullptr) {
                asking->out_of_memory = true;
                return nullptr;
            }
            std::memcpy(copy, text->c_str(), text->size() + 1);
            return copy;
        } catch (...) {
            asking->thrown = std::current_exception();
            return nullptr;
        }
    }

    // After a call that asked through asking: the exception its ask threw,
    // or the memory message where an answer could not be copied.
    static void rethrow_asked(const Asking &asking, int code, VskError &error)
    {
        if (asking.thrown) {
            vsk_error_free(&error);
            std::rethrow_exception(asking.thrown);
        }
        if (asking.out_of_memory && code == VSK_INPUT_ENDED) {
            vsk_error_free(&error);
            throw Error::no_memory();
        }
    }

    // The same, then the call's own error.
    static void settle(const Asking &asking, int code, VskError &error)
    {
        rethrow_asked(asking, code, error);
        if (code != 0)
            throw Error::taking(error);
    }

    const ParamDef *find_const(std::string_view name) const
    {
        std::string key(name);
        return key.find('\0') == std::string::npos ? vsk_find(definition_.get(), key.c_str())
                                                   : nullptr;    // no whole name holds a NUL
    }

    ParamDef *find(std::string_view name) const
    {
        ParamDef *record = const_cast<ParamDef *>(find_const(name));
        if (record == nullptr)
            throw std::out_of_range("no parameter or switch named " + std::string(name));
        return record;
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

    // One parse with prompter, and with options where given.
    int call(int argc, char *const *argv, const VskPrompter *prompter,
             const ParseOptions *options, VskError &error)
    {
        if (options == nullptr)
            return vsk_parse(get(), argc, argv, prompter, &error);
        VskParseOptions with = runtime_options(*options, prompter);
        return vsk_parse_with(get(), argc, argv, &with, &error);
    }

    void run(int argc, char *const *argv, const VskPrompter *prompter,
             const ParseOptions *options = nullptr)
    {
        VskError error = {0, nullptr};
        if (call(argc, argv, prompter, options, error) != 0)
            throw Error::taking(error);
    }

    void run_asking(int argc, char *const *argv, Ask &ask, const ParseOptions *options = nullptr)
    {
        Asking asking{&ask, nullptr, false};
        VskPrompter prompter = {&Command::answer, &asking};
        VskError error = {0, nullptr};
        int code = call(argc, argv, &prompter, options, error);
        settle(asking, code, error);
    }

    void release()
    {
        if (definition_)
            vsk_release(definition_.get());
    }

    std::unique_ptr<CommandDef> definition_;
};

// What the user may have meant by the command word that error refused
// (?VSK17: the functions it begins; ?VSK18: those near it), one a line as
// the verb list writes them; none for other errors.
inline std::vector<std::string> suggest(const Error &error)
{
    if (error.code() != VSK_AMBIGUOUS_COMMAND && error.code() != VSK_UNKNOWN_COMMAND)
        return {};
    return Command::suggestions(nullptr, error);
}

// A command chosen by the first word of a command line: the function's
// name as stored, and the function loaded and parsed.
struct Verb {
    std::string name;
    Command command;
};

// The chosen function's parse failed: the Verb (its records as the refused
// parse left them) stays at hand, so that the program can ask
// verb().command.suggest(*this).
class VerbError : public Error {
public:
    VerbError(Error error, Verb verb)
        : Error(std::move(error)), verb_(std::make_shared<Verb>(std::move(verb)))
    {
    }
    Verb &verb() const noexcept { return *verb_; }

private:
    std::shared_ptr<Verb> verb_;               // shared: an exception is copied
};

// The calls behind voskar::parse_verb and voskar::verbs.
class VerbCall {
public:
    // Where the library comes from: a file (bytes null) or bytes.
    struct Library {
        const std::string &name;
        const void *bytes;
        std::size_t size;
    };

    static Verb run(const Library &library, int argc, char *const *argv,
                    const VskPrompter *prompter, const ParseOptions *options = nullptr)
    {
        Verb verb{std::string(), Command()};
        char name[VSK_VERB_SIZE] = {0};
        VskError error = {0, nullptr};
        int code = call(library, verb, name, argc, argv, prompter, options, &error);
        return settle(verb, name, code, error);
    }

    static Verb run_asking(const Library &library, int argc, char *const *argv, Command::Ask &ask,
                           const ParseOptions *options = nullptr)
    {
        Command::Asking asking{&ask, nullptr, false};
        VskPrompter prompter = {&Command::answer, &asking};
        Verb verb{std::string(), Command()};
        char name[VSK_VERB_SIZE] = {0};
        VskError error = {0, nullptr};
        int code = call(library, verb, name, argc, argv, &prompter, options, &error);
        Command::rethrow_asked(asking, code, error);
        return settle(verb, name, code, error);
    }

    static std::string list(const Library &library)
    {
        VskError error = {0, nullptr};
        int length = format(library, nullptr, 0, &error);
        if (length < 0)
            throw Error::taking(error);
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        if (format(library, buffer.data(), buffer.size(), &error) < 0)
            throw Error::taking(error);
        return std::string(buffer.data(), static_cast<std::size_t>(length));
    }

private:
    static int call(const Library &library, Verb &verb, char *name, int argc, char *const *argv,
                    const VskPrompter *prompter, const ParseOptions *options, VskError *error)
    {
        if (options != nullptr) {
            VskParseOptions with = runtime_options(*options, prompter);
            return vsk_parse_verb_with(library.bytes, library.size, library.name.c_str(),
                                       verb.command.get(), name, argc, argv, &with, error);
        }
        if (library.bytes == nullptr)
            return vsk_parse_verb(library.name.c_str(), verb.command.get(), name, argc, argv,
                                  prompter, error);
        return vsk_parse_verb_memory(library.bytes, library.size, library.name.c_str(),
                                     verb.command.get(), name, argc, argv, prompter, error);
    }

    static int format(const Library &library, char *buffer, std::size_t size, VskError *error)
    {
        if (library.bytes == nullptr)
            return vsk_format_verbs(library.name.c_str(), buffer, size, error);
        return vsk_format_verbs_memory(library.bytes, library.size, library.name.c_str(), buffer,
                                       size, error);
    }

    // The chosen Verb, or its failure: a VerbError where a function was
    // chosen (and is loaded), an Error otherwise.
    static Verb settle(Verb &verb, const char *name, int code, VskError &error)
    {
        verb.name = name;
        if (code == 0)
            return std::move(verb);
        Error failure = Error::taking(error);
        if (verb.name.empty())
            throw failure;
        throw VerbError(std::move(failure), std::move(verb));
    }
};

// The function of the library file the first word of argv chooses, loaded
// and parsed with the rest (argv[0] is the program); a missing word and
// missing required parameters are asked for on the console. A deferred
// choice (no word) gives a Verb whose name is empty.
inline Verb parse_verb(const std::string &library, int argc, char **argv)
{
    return VerbCall::run({library, nullptr, 0}, argc, argv, nullptr);
}

// The same, asking nothing yet: no word gives a Verb with an empty name,
// and required parameters still absent stay ST_ABSENT.
inline Verb parse_verb(const std::string &library, int argc, char *const *argv, deferred_t)
{
    return VerbCall::run({library, nullptr, 0}, argc, argv, &vsk_defer_prompts);
}

// The same, ask answering for the command word ("Command") and for missing
// required parameters; an exception from ask is thrown again after it.
inline Verb parse_verb(const std::string &library, int argc, char *const *argv, Command::Ask ask)
{
    return VerbCall::run_asking({library, nullptr, 0}, argc, argv, ask);
}

// The three over library bytes in memory; library is the name messages show.
inline Verb parse_verb(const void *bytes, std::size_t size, const std::string &library, int argc,
                       char **argv)
{
    return VerbCall::run({library, bytes, size}, argc, argv, nullptr);
}

inline Verb parse_verb(const void *bytes, std::size_t size, const std::string &library, int argc,
                       char *const *argv, deferred_t)
{
    return VerbCall::run({library, bytes, size}, argc, argv, &vsk_defer_prompts);
}

inline Verb parse_verb(const void *bytes, std::size_t size, const std::string &library, int argc,
                       char *const *argv, Command::Ask ask)
{
    return VerbCall::run_asking({library, bytes, size}, argc, argv, ask);
}

// Each of the six with options: the variable ("%s" in its name the chosen
// function's name) and response files, as vsk_parse_verb_with reads them.
inline Verb parse_verb(const std::string &library, int argc, char **argv,
                       const ParseOptions &options)
{
    return VerbCall::run({library, nullptr, 0}, argc, argv, nullptr, &options);
}

inline Verb parse_verb(const std::string &library, int argc, char *const *argv,
                       const ParseOptions &options, deferred_t)
{
    return VerbCall::run({library, nullptr, 0}, argc, argv, &vsk_defer_prompts, &options);
}

inline Verb parse_verb(const std::string &library, int argc, char *const *argv,
                       const ParseOptions &options, Command::Ask ask)
{
    return VerbCall::run_asking({library, nullptr, 0}, argc, argv, ask, &options);
}

inline Verb parse_verb(const void *bytes, std::size_t size, const std::string &library, int argc,
                       char **argv, const ParseOptions &options)
{
    return VerbCall::run({library, bytes, size}, argc, argv, nullptr, &options);
}

inline Verb parse_verb(const void *bytes, std::size_t size, const std::string &library, int argc,
                       char *const *argv, const ParseOptions &options, deferred_t)
{
    return VerbCall::run({library, bytes, size}, argc, argv, &vsk_defer_prompts, &options);
}

inline Verb parse_verb(const void *bytes, std::size_t size, const std::string &library, int argc,
                       char *const *argv, const ParseOptions &options, Command::Ask ask)
{
    return VerbCall::run_asking({library, bytes, size}, argc, argv, ask, &options);
}

// The commands of the library file, one a line (vsk_format_verbs).
inline std::string verbs(const std::string &library)
{
    return VerbCall::list({library, nullptr, 0});
}

// The same over library bytes in memory.
inline std::string verbs(const void *bytes, std::size_t size, const std::string &library)
{
    return VerbCall::list({library, bytes, size});
}

}

#endif
