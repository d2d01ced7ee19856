// round_trip.cpp - blocks read from memory; a block's dump compiled back.
#include "round_trip.h"

#include <memory>

#include "compile_core.h"
#include "dump_lines.h"
#include "fuzz_check.h"

std::vector<ReadBlock> read_blocks(std::string_view bytes, voskar::ReadResult *end)
{
    std::vector<ReadBlock> blocks;
    voskar::LibrarySource source = {nullptr, reinterpret_cast<const unsigned char *>(bytes.data()),
                                    bytes.size(), 0};
    auto block = std::make_unique<ReadBlock>();
    for (;;) {
        size_t start = source.at;
        voskar::ReadResult result = voskar::read_block(&source, &block->block);
        if (result != voskar::VSL_OK) {
            if (end != nullptr)
                *end = result;
            return blocks;
        }
        block->bytes = std::string(bytes.substr(start, source.at - start));
        blocks.push_back(*block);
    }
}

std::string compile_dump(const voskar::LibraryBlock &block, bool *fatal)
{
    std::vector<std::string> lines = function_lines(block);
    std::vector<std::string_view> views(lines.begin(), lines.end());
    CompileResult result = compile_lines(views, WITHOUT_SIGNATURE);
    *fatal = result.fatal;
    return result.library;
}

void check_dump_compiles_back(const ReadBlock &block)
{
    bool fatal = false;
    std::string again = compile_dump(block.block, &fatal);
    if (fatal || again != block.bytes) {
        std::fprintf(stderr, "the dump of block %.8s does not compile back:\n", block.block.name);
        for (const std::string &line : function_lines(block.block))
            std::fprintf(stderr, "  %s\n", line.c_str());
    }
    FUZZ_CHECK(!fatal);
    FUZZ_CHECK(again == block.bytes);
}
