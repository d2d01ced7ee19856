// library_writer.cpp - the signature and the function blocks of a library.
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compiler.h"
#include "diagnostics.h"

static_assert(std::endian::native == std::endian::little,
              "records are written as they lie in memory: flags little-endian");

void write_library_signature(FILE *library)
{
    if (library == nullptr)
        return;
    std::fputs(VSL_SIGNATURE_PREFIX RIGHTS_NOTICE "\n\x1A", library);
}

// Name field, count, the records (each released once written); then the
// summary when the listing is on.
void write_function_block(const char *name, int record_count, LibraryRecord **records,
                          FILE *library, long error_count)
{
    unsigned char head[VSL_NAME_SIZE + VSL_COUNT_SIZE] = {};
    std::memcpy(head, name, strnlen(name, VSL_NAME_SIZE - 1));
    head[VSL_NAME_SIZE] = static_cast<unsigned char>(record_count);   // at most 100
    if (library != nullptr)
        std::fwrite(head, 1, sizeof head, library);
    for (int i = 0; i < record_count; ++i) {
        if (library != nullptr)
            std::fwrite(records[i], sizeof(LibraryRecord), 1, library);
        std::free(records[i]);
        records[i] = nullptr;
    }
    if (compiler_verbose.status == ST_GIVEN) {
        std::printf(SUMMARY_COMPILED, name, record_count);
        std::printf(SUMMARY_ERRORS, error_count, error_count == 1 ? "" : "s");
    }
}
