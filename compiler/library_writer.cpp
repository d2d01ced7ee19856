// library_writer.cpp - the signature and the function blocks of a library,
// every field encoded byte by byte as the reader decodes it.
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "compiler.h"
#include "diagnostics.h"

// Append bytes to the library: its file, its buffer, or nowhere.
static void put_bytes(LibraryOutput &library, const unsigned char *bytes, size_t size)
{
    if (library.file != nullptr)
        std::fwrite(bytes, 1, size, library.file);
    if (library.bytes != nullptr)
        library.bytes->append(reinterpret_cast<const char *>(bytes), size);
}

// A text field of size bytes from a text: the text, zeros after it.
static void put_text(char *out, const char *text, size_t size)
{
    size_t length = strnlen(text, size - 1);
    std::memcpy(out, text, length);
    std::memset(out + length, 0, size - length);
}

// A field of its fixed width, copied whole. In memory every text field of
// a record already has its file form, the text, a NUL and zeros to the end
// (add_record, compile_header_line and read_keyword_string keep it so).
static unsigned char *put_field(unsigned char *out, const char *field, size_t size)
{
    std::memcpy(out, field, size);
    return out + size;
}

// An unsigned integer of size bytes, least significant first.
static unsigned char *put_unsigned(unsigned char *out, unsigned long value, size_t size)
{
    for (size_t i = 0; i < size; ++i, value >>= 8)
        out[i] = static_cast<unsigned char>(value & 0xFF);
    return out + size;
}

// One record as the file holds it: flags, name, prompt, default text.
static unsigned char *put_record(unsigned char *out, const LibraryRecord &record)
{
    out = put_unsigned(out, record.flags, sizeof record.flags);
    out = put_field(out, record.name, sizeof record.name);
    out = put_field(out, record.prompt, sizeof record.prompt);
    return put_field(out, record.default_text, sizeof record.default_text);
}

// A block's head as the file holds it: the name field and the count.
static unsigned char *encode_block_head(unsigned char *out, const char *name_field,
                                        unsigned long record_count)
{
    out = put_field(out, name_field, VSL_NAME_SIZE);
    return put_unsigned(out, record_count, VSL_COUNT_SIZE);
}

unsigned char *encode_function_block(unsigned char *out, const char *name_field,
                                     unsigned long record_count, const LibraryRecord *records)
{
    out = encode_block_head(out, name_field, record_count);
    for (unsigned long i = 0; i < record_count; ++i)
        out = put_record(out, records[i]);
    return out;
}

void write_library_signature(LibraryOutput &library)
{
    static const char signature[] = VSL_SIGNATURE_PREFIX RIGHTS_NOTICE "\n\x1A";
    put_bytes(library, reinterpret_cast<const unsigned char *>(signature), sizeof signature - 1);
}

// Whether the host keeps a record in memory byte for byte as the file
// holds it (the flags least significant byte first, no gaps), so that the
// records are written as they lie, without a copy.
static constexpr bool records_as_stored =
    std::endian::native == std::endian::little && sizeof(LibraryRecord) == VSL_RECORD_SIZE &&
    offsetof(LibraryRecord, name) == sizeof(uint16_t);

// Name field, count, the records; then the summary when the listing is on.
void write_function_block(const char *name, int record_count, const LibraryRecord *records,
                          LibraryOutput &library, long error_count, FILE *listing)
{
    if (library.file != nullptr || library.bytes != nullptr) {
        char name_field[VSL_NAME_SIZE];
        put_text(name_field, name, sizeof name_field);
        unsigned char bytes[VSL_BLOCK_HEAD + VSL_MAX_RECORDS * VSL_RECORD_SIZE];
        if (records_as_stored) {
            encode_block_head(bytes, name_field, static_cast<unsigned long>(record_count));
            put_bytes(library, bytes, VSL_BLOCK_HEAD);
            put_bytes(library, reinterpret_cast<const unsigned char *>(records),
                      static_cast<size_t>(record_count) * VSL_RECORD_SIZE);
        } else {
            unsigned char *end = encode_function_block(
                bytes, name_field, static_cast<unsigned long>(record_count), records);
            put_bytes(library, bytes, static_cast<size_t>(end - bytes));
        }
    }
    if (listing != nullptr) {
        std::fprintf(listing, SUMMARY_COMPILED, name, record_count);
        std::fprintf(listing, SUMMARY_ERRORS, error_count, error_count == 1 ? "" : "s");
    }
}

// The help block of the open function, right after its block: its
// description records, then its records' texts; none without help texts.
static void write_help_block(const FunctionBlock &block, LibraryOutput &library)
{
    size_t count = block.descriptions.size() + block.record_help.size();
    if (count == 0 || (library.file == nullptr && library.bytes == nullptr))
        return;
    char name_field[VSL_NAME_SIZE];
    put_text(name_field, block.name, sizeof name_field);
    std::vector<unsigned char> bytes(VSL_BLOCK_HEAD + count * VSL_RECORD_SIZE);
    unsigned char *out =
        encode_block_head(bytes.data(), name_field, static_cast<unsigned long>(count));
    for (const std::vector<LibraryRecord> *part : {&block.descriptions, &block.record_help})
        for (const LibraryRecord &record : *part)
            out = put_record(out, record);
    put_bytes(library, bytes.data(), static_cast<size_t>(out - bytes.data()));
}

void write_open_function(CompileRun &run)
{
    const FunctionBlock &block = run.block;
    write_function_block(block.name, block.record_count, block.records, run.library,
                         block.error_count, run.listing);
    write_help_block(block, run.library);
}
