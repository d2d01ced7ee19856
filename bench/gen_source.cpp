// gen_source - writes a definition source that vsdc compiles without a
// single diagnostic, deterministically from a seed, on standard output:
//   gen_source [--seed N] --lines N               a mixed source of N lines
//   gen_source [--seed N] --functions F --records R
//                                                  F functions of R records
//   gen_source [--seed N] --functions F --switches S --shared-prefix L
//                                                  F functions of S switches
//                                                  whose names share L letters
//   gen_source --switch-set                        the parser comparison's
//                                                  50 switches as SWITCHES
//   gen_source --switch-tokens N                   N tokens for them, one a
//                                                  line, without "/"
// Mixed sources use every keyword, comments, blank lines, tabs, CR LF line
// ends, quoted texts with blanks and letter case, and letter case mixed
// outside quotes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "switch_set.h"

using bench::Random;

namespace {

// The compiler reads at most 131 characters, the line feed included.
const size_t LINE_LIMIT = 120;

const char *const words[] = {
    "LIST",   "LOG",    "OUTPUT", "MODE",    "VERBOSE", "QUIET",   "FORMAT",  "WIDTH",
    "HEIGHT", "COPIES", "BRIEF",  "FULL",    "SORT",    "REVERSE", "INCLUDE", "EXCLUDE",
    "SINCE",  "BEFORE", "AFTER",  "CONFIRM", "DELETE",  "REPLACE", "APPEND",  "BACKUP",
    "BINARY", "ASCII",  "TAB",    "MARGIN",  "HEADER",  "TRAILER", "PAGE",    "PRINTER",
    "QUEUE",  "SPOOL",  "TAPE",   "DENSITY", "BLOCK",   "RECORD",  "LABEL",   "OWNER",
    "GROUP",  "WORLD",  "PROTECT", "EXPIRE", "VERSION", "PURGE",   "SELECT",  "IGNORE",
    "ECHO",   "TRACE",  "DEBUG",  "CHECK",   "REPAIR",  "ZERO",    "SPACE",   "NOISE"};

const char *const prompts[] = {
    "Input file", "Output file", "Number of copies", "Printer name", "From", "To",
    "Which files? (wildcards allowed)", "Tape label", "Log file!", "Width in columns",
    "  leading blanks", "Gr\xf6\xdf" "e", "a = b", "Mixed Case Prompt Text"};

const char *const defaults[] = {
    "*.TXT", "LPT1:", "80", "Binary mode", "c:\\temp\\work", "yes", "Mixed Case Text",
    "a=b", "  two leading blanks", "!not a comment", "x", "DEFAULT", "Caf\xe9"};

const char *const remarks[] = {
    "the copy command", "options that change the listing", "keep these in step with the manual",
    "\"quoted\" in a comment; and a semicolon", "TODO: more switches", "", "---------------"};

// N is deduced from the table, so entries can be added without touching a count; doing so changes
// what a given seed produces.
template <size_t N> const char *pick(Random &random, const char *const (&list)[N])
{
    return list[random.below(N)];
}

// Letters outside quotes in any case: the compiler raises them.
std::string mixed_case(Random &random, const std::string &word)
{
    std::string out = word;
    // Of ten styles, 0 to 5 keep the word, 6 and 7 lower all of it, 8 keeps only the first letter,
    // and 9 decides letter by letter. LIST may thus become list, List or LiSt.
    unsigned style = random.below(10);
    for (size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        bool lower = style < 6 ? false : style < 8 ? true : style < 9 ? i > 0 : random.chance(50);
        if (lower && c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Blanks that normalization removes.
std::string blanks(Random &random, unsigned percent)
{
    if (!random.chance(percent))
        return "";
    static const char *const kinds[] = {" ", "  ", "\t", " \t "};
    return kinds[random.below(4)];
}

// Names as the compiler stores them: at most their first 16 characters.
std::string stored(const std::string &name)
{
    return name.substr(0, 16);
}

// The compiler's conflict check: a new name that begins an earlier one.
bool conflicts(const std::vector<std::string> &names, const std::string &name)
{
    // The order of arrival matters. After LOG10, a new LOG1 is refused, since it begins the
    // earlier name; after LOG, a new LOG1 passes, because the earlier name is shorter. An equal
    // name is refused too.
    std::string s = stored(name);
    for (const std::string &earlier : names)
        if (earlier.size() >= s.size() && earlier.compare(0, s.size(), s) == 0)
            return true;
    return false;
}

// Collects the output in memory and counts its lines. With a limit set, lines beyond it are
// dropped silently, so generators may finish their function without testing for room before each
// line.
struct Output {
    long lines = 0;
    long limit = -1;                    // -1: no limit
    std::string text;
    bool full() const { return limit >= 0 && lines >= limit; }
    void flush()
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        text.clear();
    }
    void line(Random &random, const std::string &body)
    {
        if (full())
            return;
        text += body;
        // The line end comes on top of LINE_LIMIT: a record of 120 characters with CR LF makes
        // 122, still within the 131 that the compiler reads.
        text += random.chance(4) ? "\r\n" : "\n";
        ++lines;
        // Writes in pieces of about 1 MiB to bound memory; whatever remains after the last line
        // needs a final flush by the caller.
        if (text.size() > (1u << 20))
            flush();
    }
};

std::string parameter_name(size_t position)
{
    char name[32];
    std::snprintf(name, sizeof name, "P%zu", position);
    return name;
}

std::string function_name(long number)
{
    char name[32];
    // The remainder keeps the name at eight characters: 12 gives F0000012. Numbers 10000000 apart
    // get the same name.
    std::snprintf(name, sizeof name, "F%07ld", number % 10000000);
    return name;
}

std::string comment(Random &random)
{
    return blanks(random, 30) + "! " + pick(random, remarks);
}

std::string header_line(Random &random, const std::string &name)
{
    std::string text = mixed_case(random, name);
    if (random.chance(10))
        text.insert(1 + random.below(static_cast<unsigned>(text.size() - 1)), 1, ' ');
    std::string line = blanks(random, 20) + ":" + blanks(random, 10) + text;
    if (random.chance(10))
        line += blanks(random, 100) + comment(random);
    return line;
}

std::string separator(Random &random)
{
    return blanks(random, 15) + ";" + blanks(random, 15);
}

std::string keyword(Random &random, const char *word)
{
    return separator(random) + mixed_case(random, word);
}

std::string text_field(Random &random, const char *word, const char *text)
{
    // Only the keyword goes through mixed_case. The text is copied as it stands, because letter
    // case and blanks count inside quotes; it must not hold a quote itself.
    return keyword(random, word) + blanks(random, 10) + "=" + blanks(random, 10) + "\"" + text +
           "\"";
}

std::string trailing_comment(Random &random)
{
    return random.chance(25) ? blanks(random, 100) + comment(random) : "";
}

// $Pn with one of the accepted keyword sequences.
std::string parameter_line(Random &random, size_t position)
{
    std::string line = blanks(random, 10) + "$" + mixed_case(random, parameter_name(position));
    // Two draws in six leave the parameter bare, one gives REQUIRED, one REQUIRED with PROMPT, and
    // two a DEFAULT text. REQUIRED and DEFAULT never meet on one line.
    switch (random.below(6)) {
    case 0:
    case 1:
        break;
    case 2:
        line += keyword(random, "REQUIRED");
        break;
    case 3:
        line += keyword(random, "REQUIRED") + text_field(random, "PROMPT", pick(random, prompts));
        // Now and then a second PROMPT follows the first, so a repeated keyword is among the
        // accepted sequences.
        if (random.chance(10))
            line += text_field(random, "PROMPT", pick(random, prompts));
        break;
    default:
        line += text_field(random, "DEFAULT", pick(random, defaults));
        break;
    }
    return line + trailing_comment(random);
}

// The keywords of a switch in an order that the compiler accepts: VALUE
// before REQUIRED before PROMPT; NEGATABLE and DEFAULT anywhere.
std::string switch_keywords(Random &random)
{
    std::vector<std::string> fields;
    // One draw settles both keywords: 0 to 44 gives neither, 45 to 74 VALUE alone, 75 to 99 VALUE
    // and REQUIRED. REQUIRED therefore never appears without VALUE before it.
    unsigned value = random.below(100);
    bool required = value >= 75;
    if (value >= 45)
        fields.push_back(keyword(random, "VALUE"));
    if (required) {
        fields.push_back(keyword(random, "REQUIRED"));
        if (random.chance(40))
            fields.push_back(text_field(random, "PROMPT", pick(random, prompts)));
    }
    // Inserts at any position from the front to the end. The fields already there keep their
    // relative order, so VALUE, REQUIRED and PROMPT stay in sequence.
    auto insert = [&](const std::string &field) {
        size_t at = random.below(static_cast<unsigned>(fields.size() + 1));
        fields.insert(fields.begin() + static_cast<long>(at), field);
    };
    if (random.chance(30))
        insert(keyword(random, "NEGATABLE"));
    // Below 12 DEFAULT stands bare; from 12 to 24 it carries a text, unless the switch is
    // REQUIRED; from 25 up there is none.
    unsigned mode = random.below(100);
    if (mode < 25) {
        std::string field = keyword(random, "DEFAULT");
        // a DEFAULT with its text excludes REQUIRED
        insert(required || mode < 12 ? field
                                     : text_field(random, "DEFAULT", pick(random, defaults)));
    }
    std::string out;
    for (const std::string &f : fields)
        out += f;
    return out;
}

// A switch name that passes the compiler's checks against names.
std::string switch_name(Random &random, const std::vector<std::string> &names)
{
    // Retries until a name fits, widening the choice as the plain words run out: the first four
    // attempts add a number only sometimes, later ones always, and from the twelfth on the number
    // may reach 99999 instead of 99.
    for (unsigned attempt = 0;; ++attempt) {
        std::string name = pick(random, words);
        if (attempt > 3 || random.chance(40))
            name += std::to_string(random.below(attempt > 10 ? 100000 : 100));
        // Makes a name of 17 characters, one more than is stored. The last letter is cut off, so a
        // second such name in the same function conflicts with the first whatever its letter, and
        // the loop draws again.
        if (random.chance(1))
            name = "VERYLONGSWITCHNA" + std::string(1, static_cast<char>('A' + random.below(26)));
        if (!conflicts(names, name))
            return name;
    }
}

std::string switch_line(Random &random, const std::string &name)
{
    std::string line;
    // Redraws the whole line, keywords and comment included, until it fits; only the name stays
    // fixed. Rejected tries also use up random numbers, so changing LINE_LIMIT changes everything
    // generated after them.
    do
        line = blanks(random, 10) + "/" + blanks(random, 5) + mixed_case(random, name) +
               switch_keywords(random) + trailing_comment(random);
    while (line.size() > LINE_LIMIT);
    return line;
}

// A function of records records, parameters first; filler lines between.
void mixed_function(Output &out, Random &random, long number, size_t records)
{
    if (random.chance(15))
        out.line(random, comment(random));
    out.line(random, header_line(random, function_name(number)));
    std::vector<std::string> names;
    // Zero to three parameters, but no more than there are records; the rest become switches.
    size_t parameters = std::min<size_t>(records, random.below(4));
    // A line limit may end the source in the middle of a function.
    for (size_t i = 0; i < records && !out.full(); ++i) {
        std::string line;
        if (i < parameters) {
            // Parameter names join the list too, so that switch names are checked against them as
            // well.
            names.push_back(parameter_name(i + 1));
            do
                line = parameter_line(random, i + 1);
            while (line.size() > LINE_LIMIT);
        } else {
            std::string name = switch_name(random, names);
            names.push_back(stored(name));
            line = switch_line(random, name);
        }
        out.line(random, line);
        if (random.chance(30))
            out.line(random, random.chance(60) ? comment(random) : blanks(random, 50));
        else if (random.chance(6))
            out.line(random, "");
    }
    // About one function in four goes without the end marker; the next header or the end of the
    // source then follows its records.
    if (random.chance(75))
        out.line(random, blanks(random, 10) + mixed_case(random, ":(END)") +
                             (random.chance(10) ? "  ! end" : ""));
    if (random.chance(40))
        out.line(random, "");
}

// F functions of S switches named PREFIX followed by two or three characters.
void prefix_functions(Output &out, Random &random, long functions, size_t switches,
                      size_t prefix_length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string prefix;
    for (size_t i = 0; i < prefix_length; ++i)
        prefix += alphabet[random.below(26)];
    for (long f = 1; f <= functions; ++f) {
        out.line(random, std::string(":") + mixed_case(random, function_name(f)));
        for (size_t s = 0; s < switches; ++s) {
            std::string name = prefix;
            // Two base-36 digits number the switch: 0 gives AA, 37 gives BB. They differ for every
            // s below 1296 and sit at the same place in each name, so no name begins another, even
            // with the optional third character. With a prefix of at most 14 letters both digits
            // fall within the 16 stored characters.
            name += alphabet[(s / 36) % 36];
            name += alphabet[s % 36];
            if (random.chance(30))
                name += alphabet[random.below(36)];
            out.line(random, switch_line(random, name));
        }
        out.line(random, ":(END)");
    }
}

// Takes the argument after the option and moves i onto it, so that the caller's loop skips it.
// Text that is not a number counts as 0.
long number_after(int &i, int argc, char **argv)
{
    if (i + 1 >= argc) {
        std::fprintf(stderr, "gen_source: %s needs a number\n", argv[i]);
        std::exit(1);
    }
    return std::strtol(argv[++i], nullptr, 10);
}

} // namespace

int main(int argc, char **argv)
{
    long seed = 1, lines = -1, functions = -1, records = -1, switches = -1, prefix = -1;
    bool switch_set = false;
    long tokens = -1;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--seed")
            seed = number_after(i, argc, argv);
        else if (option == "--lines")
            lines = number_after(i, argc, argv);
        else if (option == "--functions")
            functions = number_after(i, argc, argv);
        else if (option == "--records")
            records = number_after(i, argc, argv);
        else if (option == "--switches")
            switches = number_after(i, argc, argv);
        else if (option == "--shared-prefix")
            prefix = number_after(i, argc, argv);
        else if (option == "--switch-set")
            switch_set = true;
        else if (option == "--switch-tokens")
            tokens = number_after(i, argc, argv);
        else {
            std::fprintf(stderr, "gen_source: unknown option %s\n", argv[i]);
            return 1;
        }
    }
    Random random(static_cast<uint64_t>(seed));
    Output out;
    // The first form that matches wins, so --switch-set overrides the others. It and the token
    // list go straight into the text, past Output::line, and so get no CR LF ends.
    if (switch_set) {
        out.text = bench::switch_set_source();
    } else if (tokens > 0) {
        // The tokens use the fixed seed 1 and ignore --seed, so the same count gives the same list
        // on each run.
        for (const std::string &token : bench::switch_tokens(static_cast<size_t>(tokens), 1))
            out.text += token + "\n";
    } else if (lines >= 0) {
        out.limit = lines;
        // Only the line limit ends this loop. Each function writes at least its header, so the
        // limit is reached; with 0 lines no function is started.
        for (long f = 1; !out.full(); ++f)
            mixed_function(out, random, f, 1 + random.below(30));
    } else if (functions > 0 && records >= 0 && records <= 100) {
        for (long f = 1; f <= functions; ++f)
            mixed_function(out, random, f, static_cast<size_t>(records));
    } else if (functions > 0 && switches > 0 && switches <= 100 && prefix > 0 && prefix <= 14) {
        // The bounds tested above keep the names valid: at most 14 shared letters leave room for
        // the two that tell the switches apart.
        prefix_functions(out, random, functions, static_cast<size_t>(switches),
                         static_cast<size_t>(prefix));
    } else {
        std::fputs("usage: gen_source [--seed N] --lines N | --functions F --records R |\n"
                   "       --functions F --switches S --shared-prefix L | --switch-set |\n"
                   "       --switch-tokens N\n",
                   stderr);
        return 1;
    }
    // Writes what the last automatic flush left in memory; for short outputs that is everything.
    out.flush();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
