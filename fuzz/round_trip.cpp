// round_trip.cpp - blocks read from memory; a block's dump compiled back.
#include "round_trip.h"

#include <cstring>
#include <memory>
#include <string_view>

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

// Whether the dump of block cannot give its help texts back: a HELP text
// after a record name that leaves a quote open stands outside quotes, so
// a text that normalization changes (blanks, "!", letters a-z) comes back
// otherwise (a source keeps it only by a line that draws a syntax error).
static bool help_beyond_a_source_line(const ReadBlock &block)
{
    for (uint32_t h = 0; block.help != nullptr && h < block.help->count; ++h) {
        const LibraryRecord &help = block.help->records[h];
        size_t k = vski_described_record(block.block.records, block.block.count, help.name);
        if (k >= block.block.count)
            continue;
        const LibraryRecord &r = block.block.records[k];
        size_t quotes = 0;
        for (size_t i = 0; i < sizeof r.name && r.name[i] != '\0'; ++i)
            quotes += r.name[i] == '"';
        std::string_view text(help.default_text, strnlen(help.default_text, sizeof help.default_text));
        if (quotes % 2 == 1 && text.find_first_of(" \t\r\n!abcdefghijklmnopqrstuvwxyz") !=
                                   std::string_view::npos)
            return true;
    }
    return false;
}

void check_dump_compiles_back(const ReadBlock &block)
{
    FunctionText text;
    function_text(block.block, block.help.get(), text);
    if (help_beyond_a_source_line(block)) {   // vsldump warns of it instead
        FUZZ_CHECK(!unfaithful(block.block, text, block.help.get()).empty());
        return;
    }
    CompileResult result = compile_source(text.text, WITHOUT_SIGNATURE);
    if (result.any_message || result.library != block.bytes)
        std::fprintf(stderr, "the dump of block %.8s does not compile back (%s):\n%s",
                     block.block.name, result.first_message.c_str(), text.text.c_str());
    FUZZ_CHECK(!result.any_message && result.library == block.bytes);
    FUZZ_CHECK(unfaithful(block.block, text, block.help.get()).empty());
}
