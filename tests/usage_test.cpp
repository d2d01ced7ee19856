// usage_test.cpp - vsk_format_usage: every spelling the text offers is one
// the parser takes (and one character less is not), for a table of
// definitions and for random ones; exact texts for a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <voskar/params.h>

namespace {

// Turns tables of records into in-memory command definitions, has vsk_format_usage describe them,
// and probes vsk_parse with the spellings offered. Definition copies flags and name from a Rec
// into a linked ParamDef and borrows its prompt and default_text pointers; usage fetches the text,
// read_form splits each form, and check_against_parser types its spellings through selects_plain
// and negates. Parse results land in the Definition's own records, so the probes share that state
// and read it straight after each call. Faults are gathered in one string, which is empty when
// text and parser agree.
struct Rec {
    uint16_t flags;
    std::string name;
    const char *prompt = nullptr;
    const char *default_text = nullptr;
};

// A definition built in memory, its records linked in order.
struct Definition {
    std::vector<ParamDef> records;
    CommandDef command = {0, nullptr};

    explicit Definition(const std::vector<Rec> &recs) : records(recs.size())
    {
        for (size_t i = 0; i < recs.size(); ++i) {
            ParamDef &p = records[i];
            p = ParamDef{};
            p.flags = recs[i].flags;
            // Copies at most the size of the field. ParamDef{} has zeroed the rest, so a shorter
            // name ends in a NUL, while a name that fills the field has none and must be read with
            // a length limit, as name_of does.
            std::memcpy(p.name, recs[i].name.data(), std::min(recs[i].name.size(), sizeof p.name));
            p.prompt = recs[i].prompt;
            p.default_text = recs[i].default_text;
            p.next = i + 1 < recs.size() ? &records[i + 1] : nullptr;
        }
        command = {static_cast<int16_t>(recs.size()), recs.empty() ? nullptr : records.data()};
    }
    // A copy would carry next pointers and a command that still refer to the vector of the source,
    // so copying is ruled out. For the same reason records must not be resized once it is linked.
    Definition(const Definition &) = delete;
    ~Definition() { vsk_release(&command); }
};

std::string usage(const CommandDef *command, const char *program = "PROG")
{
    // A null buffer of size 0 only measures. The second call gets room for the terminating NUL too
    // and must report the same length; resize then drops that NUL. The text of the "no records"
    // case measures 12, so 13 bytes are allocated.
    int length = vsk_format_usage(command, program, nullptr, 0);
    EXPECT_GE(length, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    EXPECT_EQ(vsk_format_usage(command, program, text.data(), text.size()), length);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string name_of(const ParamDef &p)
{
    return std::string(p.name, strnlen(p.name, sizeof p.name));
}

// Answers every prompt, so that required parameters never stop a probe.
char *answer(void *, const char *)
{
    return strdup("x");
}
const VskPrompter kAnswers = {answer, nullptr};

// Whether the switch token (without "/") selects record in its plain form:
// with a value where the record takes one, so the result shows it.
bool selects_plain(Definition &d, const ParamDef &record, const std::string &typed)
{
    bool takes_value = (record.flags & PF_VALUE) != VALUE_NONE;
    // The value is typed even for a switch that takes none: the refusal then names the record,
    // which shows what was selected. For VERBOSE, V gives the token /V=v and a message holding
    // 'VERBOSE'.
    std::string token = "/" + typed + "=v";
    char *argv[] = {const_cast<char *>("prog"), token.data(), nullptr};
    VskError error = {0, nullptr};
    int code = vsk_parse(&d.command, 2, argv, &kAnswers, &error);
    // The quotes are part of the search, so LOG is not found inside 'LOGIN'. The answer is taken
    // here because vsk_error_free follows.
    bool named = error.message != nullptr &&
                 std::string(error.message).find("'" + name_of(record) + "'") != std::string::npos;
    vsk_error_free(&error);
    if (!takes_value)                         // ?VSK10 names the record it selected
        return code == 10 && named;
    // A code of 0 alone would not do, since another switch may have taken the value; the status
    // and the value v must sit on this very record.
    return code == 0 && record.status == ST_GIVEN_VALUE && record.value != nullptr &&
           std::string(record.value) == "v";
}

// Whether "/NO" + typed negates record.
bool negates(Definition &d, const ParamDef &record, const std::string &typed)
{
    std::string token = "/NO" + typed;
    char *argv[] = {const_cast<char *>("prog"), token.data(), nullptr};
    int code = vsk_parse(&d.command, 2, argv, &kAnswers, nullptr);
    return code == 0 && record.status == ST_NEGATED;
}

// One spelling of a usage form: its shortest and longest typed names.
struct Form {
    bool negated = false, plain = false;
    // For "/[NO]C[D] (CD/E)" shortest is C, rest is D, whole_name is CD/E, and value and mark stay
    // empty.
    std::string shortest, rest, whole_name, value, mark;
};

// Read one form: "/[NO]AB[CD][=value] (NAME) (mark)"; false when it does
// not read as one.
bool read_form(std::string text, Form *form)
{
    if (text.empty() || text[0] != '/')
        return false;
    text.erase(0, 1);
    // Marks go first because they too end in a parenthesis, which the search for the whole name
    // below would otherwise take for a name.
    for (const char *mark : {" (never selected)", " (only as a negation)"}) {
        size_t n = std::strlen(mark);
        if (text.size() >= n && text.compare(text.size() - n, n, mark) == 0) {
            form->mark = mark;
            text.erase(text.size() - n);
        }
    }
    if (form->mark == " (never selected)") {
        form->shortest = text;                  // written whole
        return true;
    }
    if (text.size() > 1 && text.back() == ')') {
        size_t open = text.rfind(" (");
        if (open == std::string::npos)
            return false;
        // With the slash gone, "A[=value] (A=B)" has 15 characters and open is 9, so three
        // characters from 11 on give A=B. The name stands after the value, so it has to go before
        // the value can be cut from the end.
        form->whole_name = text.substr(open + 2, text.size() - open - 3);
        text.erase(open);
    }
    // The value goes before the search for a bracket, or the bracket of [=value] would pass for
    // the start of the optional letters.
    for (const char *value : {"[=value]", "=value"}) {
        size_t n = std::strlen(value);
        if (text.size() >= n && text.compare(text.size() - n, n, value) == 0) {
            form->value = value;
            text.erase(text.size() - n);
            break;
        }
    }
    if (text.compare(0, 4, "[NO]") == 0) {
        form->negated = form->plain = true;
        text.erase(0, 4);
    } else if (text.compare(0, 2, "NO") == 0) {
        // A literal NO is taken as the negation, even when the name begins with NO as well:
        // NONOI[SE] leaves NOI and SE, matching the name NOISE.
        form->negated = true;
        text.erase(0, 2);
    } else {
        form->plain = true;
    }
    size_t bracket = text.find('[');
    form->shortest = text.substr(0, bracket);
    if (bracket != std::string::npos) {
        if (text.back() != ']')
            return false;
        form->rest = text.substr(bracket + 1, text.size() - bracket - 2);
    }
    return !form->shortest.empty();
}

// Every record line of the text checked against the parser; the failures.
std::string check_against_parser(Definition &d, const std::string &text)
{
    std::string faults;
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
    }
    // The first line lists everything and line i + 1 belongs to record i, so the count has to hold
    // before lines is indexed.
    if (lines.size() != d.records.size() + 1)
        return "one line per record expected\n";
    for (size_t i = 0; i < d.records.size(); ++i) {
        ParamDef &record = d.records[i];
        if (!(record.flags & PF_SWITCH))
            continue;
        std::string name = name_of(record);
        // Drops the indent of two blanks. The next double blank starts the prompt or default, so a
        // line for MODE with a prompt is cut to /M[ODE]=value.
        std::string line = lines[i + 1].substr(2);
        std::string item = line.substr(0, line.find("  "));
        if (lines[0].find(" " + item) == std::string::npos)
            faults += name + ": the first line lacks " + item + "\n";
        if (item.compare(0, 7, "/=value") == 0) {    // the lone switch, by its value alone
            if (item != "/=value" + (name.empty() ? std::string() : " (" + name + ")"))
                faults += name + ": written " + item + "\n";
            if (!selects_plain(d, record, ""))
                faults += name + ": /=v does not select it\n";
            continue;
        }
        // Set by the forms as they are read. Both stay false for a never selected switch, so the
        // last loop then tries to reach it both ways.
        bool plain_offered = false, negation_offered = false;
        for (size_t at = 0, end; at <= item.size(); at = end + 3) {
            end = item.find(" | ", at);
            if (end == std::string::npos)
                end = item.size();
            Form form;
            if (!read_form(item.substr(at, end - at), &form)) {
                faults += name + ": unreadable form " + item + "\n";
                break;
            }
            if (form.mark == " (never selected)") {
                if (form.shortest != name)
                    faults += name + ": never selected but written " + form.shortest + "\n";
                continue;
            }
            std::string spelled = form.shortest + form.rest;
            if (name.compare(0, spelled.size(), spelled) != 0)
                faults += name + ": " + spelled + " does not begin the name\n";
            // A spelling that stops short of the name must be followed by the whole name, as CD is
            // for CD/E; a spelling that reaches the end must not.
            if (spelled.size() < name.size() ? form.whole_name != name : !form.whole_name.empty())
                faults += name + ": whole name (" + form.whole_name + ")\n";
            unsigned mode = record.flags & PF_VALUE;
            std::string value = !form.plain || mode == VALUE_NONE ? ""
                                : mode == VALUE_REQUIRED         ? "=value"
                                                                 : "[=value]";
            if (form.value != value)
                faults += name + ": value written " + form.value + "\n";
            plain_offered |= form.plain;
            negation_offered |= form.negated;
            // Types each length offered: CON[FIRM] gives CON, CONF, CONFI, CONFIR and CONFIRM.
            for (size_t n = form.shortest.size(); n <= spelled.size(); ++n) {
                std::string typed = spelled.substr(0, n);
                if (form.plain && !selects_plain(d, record, typed))
                    faults += name + ": /" + typed + " does not select it\n";
                if (form.negated && !negates(d, record, typed))
                    faults += name + ": /NO" + typed + " does not negate it\n";
            }
            // One character less must fail, which proves that the form could not have been written
            // shorter. A one-letter form leaves nothing to type and is passed over.
            std::string shorter = form.shortest.substr(0, form.shortest.size() - 1);
            if (form.plain && !shorter.empty() && selects_plain(d, record, shorter))
                faults += name + ": /" + shorter + " selects it too\n";
            if (form.negated && !shorter.empty() && negates(d, record, shorter))
                faults += name + ": /NO" + shorter + " negates it too\n";
            // The mark is due exactly when no plain form came before, so this counts on the plain
            // form standing first in the line.
            if (form.negated && !form.plain && form.mark.empty() != plain_offered)
                faults += name + ": NO form alone without its mark\n";
        }
        // What is not offered must not work either (a typed name holds no
        // "/" or "=": those end it).
        size_t typeable = name.find_first_of("/=");
        // X=Y is tried as X only. Without either character typeable is npos, the largest size_t,
        // and min picks the length of the name.
        for (size_t n = 1; n <= std::min(name.size(), typeable); ++n) {
            if (!plain_offered && selects_plain(d, record, name.substr(0, n)))
                faults += name + ": /" + name.substr(0, n) + " selects it, not offered\n";
            if (!negation_offered && negates(d, record, name.substr(0, n)))
                faults += name + ": /NO" + name.substr(0, n) + " negates it, not offered\n";
        }
    }
    return faults;
}

struct UsageCase {
    const char *label;
    std::vector<Rec> records;
    const char *text = nullptr;                 // the exact text, where it is given
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.label;
}

const uint16_t SW = PF_SWITCH, NEG = PF_SWITCH | PF_NEGATABLE;
const uint16_t OPT = VALUE_OPTIONAL, REQ = VALUE_REQUIRED;

// In "copy", CONFIRM and COPIES share CO, so their shortest forms are CON and COP, while L and M
// suffice for LOG and MODE. Every beginning of LOG also begins LOGIN, so LOG is never selected and
// LOGIN needs LOGI.
const UsageCase kCases[] = {
    {"demo",
     {{PF_REQUIRED, "P1", "Filename"}, {NEG, "VERBOSE"}},
     "Usage: PROG Filename /[NO]V[ERBOSE]\n"
     "  Filename\n"
     "  /[NO]V[ERBOSE]\n"},
    {"compiler",
     {{NEG | REQ, "OUTPUT"}, {PF_REQUIRED, "P1", "Filename"}, {NEG, "VERBOSE"}},
     "Usage: PROG /[NO]O[UTPUT]=value Filename /[NO]V[ERBOSE]\n"
     "  /[NO]O[UTPUT]=value\n"
     "  Filename\n"
     "  /[NO]V[ERBOSE]\n"},
    {"copy",
     {{PF_REQUIRED, "P1", "From file"},
      {DEFAULT_STRING, "P2", nullptr, "PRN"},
      {0, "P3"},
      {NEG | DEFAULT_ON, "CONFIRM"},
      {SW | OPT | DEFAULT_STRING, "LOG", nullptr, "copy.log"},
      {SW | REQ, "MODE", "Transfer mode"},
      {SW | REQ | DEFAULT_ON, "COPIES"}},
     "Usage: PROG From file [P2] [P3] /[NO]CON[FIRM] /L[OG][=value] /M[ODE]=value "
     "/COP[IES]=value\n"
     "  From file\n"
     "  [P2]  default \"PRN\"\n"
     "  [P3]\n"
     "  /[NO]CON[FIRM]  default on\n"
     "  /L[OG][=value]  default \"copy.log\"\n"
     "  /M[ODE]=value  prompt \"Transfer mode\"\n"
     "  /COP[IES]=value  default on\n"},
    {"whole names and never selected",
     {{SW, "LOG"}, {SW, "LOGIN"}, {SW, "LIST"}, {SW, "LISTALL"}},
     "Usage: PROG /LOG (never selected) /LOGI[N] /LIST (never selected) /LISTA[LL]\n"
     "  /LOG (never selected)\n"
     "  /LOGI[N]\n"
     "  /LIST (never selected)\n"
     "  /LISTA[LL]\n"},
    {"names beginning with NO",
     {{NEG | OPT, "NOISE"}, {SW, "OTHER"}, {NEG, "NOTIFY"}, {SW, "NAME"}, {SW, "NORM"}},
     "Usage: PROG /NONOI[SE] (only as a negation) /O[THER] /NONOT[IFY] (only as a negation) "
     "/NA[ME] /NORM (never selected)\n"
     "  /NONOI[SE] (only as a negation)\n"
     "  /O[THER]\n"
     "  /NONOT[IFY] (only as a negation)\n"
     "  /NA[ME]\n"
     "  /NORM (never selected)\n"},
    {"NOISE alone", {{NEG | REQ, "NOISE"}},
     "Usage: PROG /N=value (NOISE) | /NON[OISE]\n"
     "  /N=value (NOISE) | /NON[OISE]\n"},
    {"NOISE alone, not negatable", {{SW, "NOISE"}},
     "Usage: PROG /N (NOISE)\n"
     "  /N (NOISE)\n"},
    {"names holding = and /",
     {{SW | OPT, "A=B"}, {NEG, "CD/E"}, {SW, "X"}, {SW, "X=Y"}},
     "Usage: PROG /A[=value] (A=B) /[NO]C[D] (CD/E) /X (never selected) /X=Y (never selected)\n"
     "  /A[=value] (A=B)\n"
     "  /[NO]C[D] (CD/E)\n"
     "  /X (never selected)\n"
     "  /X=Y (never selected)\n"},
    {"NO and N",
     {{NEG, "NO"}, {NEG, "NAME"}},
     "Usage: PROG /NONO (only as a negation) /[NO]NA[ME]\n"
     "  /NONO (only as a negation)\n"
     "  /[NO]NA[ME]\n"},
    {"NO alone", {{NEG, "NO"}}, nullptr},
    {"N, NO and NOX", {{NEG, "N"}, {NEG, "NO"}, {NEG | OPT, "NOX"}}, nullptr},
    {"NO names with = and /", {{NEG, "NOA=B"}, {NEG | OPT, "NO/C"}, {SW, "NX"}}, nullptr},
    {"letter case and other bytes",
     {{NEG, "\"ab\""}, {SW, "\"AB\""}, {SW | OPT, "\"x\""}, {NEG, "Log"}, {SW, "LOGIN"},
      {SW, "\xE9" "A"}, {SW, "\xE9" "B"}, {NEG, "no"}},
     nullptr},
    {"same name twice and an empty name", {{NEG, "X"}, {SW, "X"}, {SW, ""}, {SW, "Y"}}, nullptr},
    {"sixteen characters",
     {{NEG | OPT, "SIXTEENCHARSXXXX"}, {NEG, "SIXTEENCHARSXXXY"}, {SW, "SIXTEENCHARSXXX"}},
     nullptr},
    {"shared prefix",
     {{NEG, "ABCDEFGHIJKLM000"}, {NEG, "ABCDEFGHIJKLM001"}, {NEG, "ABCDEFGHIJKLM010"},
      {SW | REQ, "ABCDEFGHIJKLM0"}, {NEG, "ABCDEFGHIJKLM1"}, {SW, "ABCDEFGHIJKLM100"},
      {NEG, "ABCD"}},
     nullptr},
    {"a parameter among switches",
     {{SW, "P1X"}, {0, "P1"}, {SW | PF_NEGATABLE | PF_DEFAULT, "PX"}},
     nullptr},
    {"no records", {}, "Usage: PROG\n"},
};

class UsageText : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageText, OffersOnlyWhatTheParserTakes)
{
    const UsageCase &c = GetParam();
    Definition d(c.records);
    std::string text = usage(&d.command);
    if (c.text != nullptr) {
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(check_against_parser(d, text), "") << text;
}

std::string case_name(const testing::TestParamInfo<UsageCase> &row)
{
    std::string name;
    // GoogleTest takes letters, digits and underscores in a test name, so other characters become
    // underscores: "N, NO and NOX" gives N__NO_and_NOX. Labels must stay distinct after this.
    for (const char *c = row.param.label; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Definitions, UsageText, testing::ValuesIn(kCases), case_name);

// Definitions of random names over the characters that matter: whatever
// the text offers, the parser takes, and nothing else selects a switch.
TEST(UsageRandom, AgreesWithTheParser)
{
    // The fixed seed gives the same sequence of numbers on each run, so a failing round can be
    // repeated.
    std::mt19937 random(20261220);
    const char alphabet[] = "NOnoAX=/";
    for (int round = 0; round < 2000; ++round) {
        std::vector<Rec> recs;
        int switches = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < switches; ++i) {
            std::string name;
            size_t length = 1 + random() % 5;
            for (size_t k = 0; k < length; ++k)
                name += alphabet[random() % (sizeof alphabet - 1)];
            // The shifted term is 0, 2 or 4, written straight into the flag bits without a named
            // constant, so this line depends on the bit layout of the flags.
            uint16_t flags = static_cast<uint16_t>(PF_SWITCH | (random() % 2 ? PF_NEGATABLE : 0) |
                                                   (random() % 3) << 1);
            recs.push_back({flags, name});
        }
        Definition d(recs);
        std::string text = usage(&d.command);
        ASSERT_EQ(check_against_parser(d, text), "") << text;
    }
}

TEST(UsageBuffer, WrittenLikeSnprintf)
{
    Definition d({{PF_REQUIRED, "P1", "Filename"}, {NEG, "VERBOSE"}});
    const std::string whole = "Usage: DEMO Filename /[NO]V[ERBOSE]\n  Filename\n  /[NO]V[ERBOSE]\n";
    char buffer[128];
    // The text has 64 characters: size 64 loses the last newline and 65 holds it whole. Size 10
    // gives nine characters, "Usage: DE", and size 1 an empty string.
    for (size_t size : {size_t{0}, size_t{1}, size_t{10}, whole.size(), whole.size() + 1}) {
        // The fill shows that size 0 writes nothing, since the first byte must still be x.
        std::memset(buffer, 'x', sizeof buffer);
        ASSERT_LE(size, sizeof buffer);
        EXPECT_EQ(vsk_format_usage(&d.command, "DEMO", buffer, size), static_cast<int>(whole.size()));
        if (size > 0)
            EXPECT_EQ(std::string(buffer), whole.substr(0, size - 1)) << size;
        else
            EXPECT_EQ(buffer[0], 'x');
    }
    // With no command and no name there is just "Usage: " and a newline, 8 characters.
    EXPECT_EQ(vsk_format_usage(nullptr, nullptr, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "Usage: \n");
}

} // namespace
