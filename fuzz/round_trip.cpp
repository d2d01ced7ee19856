// round_trip.cpp - blocks read from memory; a block's dump compiled back.
#include "round_trip.h"

#include <memory>

#include "compile_core.h"
#include "dump_lines.h"
#include "faithfulness.h"
#include "fuzz_check.h"

std::vector<ReadBlock> read_blocks(std::string_view bytes, ReadResult *end)
{
    std::vector<ReadBlock> blocks;
    LibrarySource source;
    vski_memory_source(&source, bytes.data(), bytes.size());
    auto block = std::make_unique<ReadBlock>();
    bool may_have_help = false;                 // the last block read is the last one kept
    for (;;) {
        size_t start = source.at;
        ReadResult result = vski_read_block(&source, &block->block, nullptr);
        if (result != VSL_OK) {
            if (end != nullptr)
                *end = result;
            return blocks;
        }
        std::string_view taken = bytes.substr(start, source.at - start);
        if (may_have_help && vski_is_help_block(&block->block, blocks.back().block.name)) {
            blocks.back().help = std::make_shared<const LibraryBlock>(block->block);
            blocks.back().bytes += taken;
            may_have_help = false;
            continue;
        }
        block->bytes = std::string(taken);
        blocks.push_back(*block);
        may_have_help = true;
    }
}

std::string check_dump(const ReadBlock &block)
{
    FunctionText text;
    function_text(block.block, block.help.get(), text);
    CompileResult result = compile_source(text.text, WITHOUT_SIGNATURE);
    bool same = !result.any_message && result.library == block.bytes;
    std::string warning = unfaithful(block.block, text, block.help.get());
    if (same != warning.empty())
        std::fprintf(stderr, "block %.8s: compiled back %s, warning '%s'; its dump:\n%s",
                     block.block.name, same ? "the same" : "otherwise", warning.c_str(),
                     text.text.c_str());
    FUZZ_CHECK(same == warning.empty());
    FUZZ_CHECK(same || warning.starts_with("! warning:"));
    return result.library;
}

// Whether the dump of block may not give its help texts back: a record
// name with a quote left open puts a HELP text after it outside quotes,
// where normalization changes all but a plain text (a source can keep it
// only by a line that draws a syntax error), and vsldump warns.
static bool help_beyond_a_source_line(const ReadBlock &block, const std::string &warning)
{
    if (block.help == nullptr || !warning.starts_with("! warning: help record"))
        return false;
    for (uint32_t i = 0; i < block.block.count; ++i) {
        const LibraryRecord &r = block.block.records[i];
        size_t quotes = 0;
        for (size_t k = 0; k < sizeof r.name && r.name[k] != '\0'; ++k)
            quotes += r.name[k] == '"';
        if (quotes % 2 == 1)
            return true;
    }
    return false;
}

void check_dump_compiles_back(const ReadBlock &block)
{
    FunctionText text;
    function_text(block.block, block.help.get(), text);
    if (help_beyond_a_source_line(block, unfaithful(block.block, text, block.help.get())))
        return;
    CompileResult result = compile_source(text.text, WITHOUT_SIGNATURE);
    if (result.any_message || result.library != block.bytes)
        std::fprintf(stderr, "the dump of block %.8s does not compile back (%s):\n%s",
                     block.block.name, result.first_message.c_str(), text.text.c_str());
    FUZZ_CHECK(!result.any_message && result.library == block.bytes);
    FUZZ_CHECK(unfaithful(block.block, text, block.help.get()).empty());
}
