// io_floor - the least work a compiler of a source can do: io_floor SOURCE
// LIBRARY reads SOURCE with the compiler's bounded line reads (at most 131
// characters, the line feed included, into 132 bytes) and writes 150 bytes
// per parameter or switch line and 13 per function header, nothing else.
// A line is classed by its first character that is not a blank; ":(" is the
// end marker, which writes nothing. Both files go through 64 KiB buffers,
// given to stdio as real arrays (glibc ignores the size of a null one), so
// the floor makes as few system calls as the compiler can.
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: io_floor SOURCE LIBRARY\n", stderr);
        return 1;
    }
    std::FILE *source = std::fopen(argv[1], "rb");
    if (source == nullptr)
        return 1;
    std::FILE *library = std::fopen(argv[2], "wb");
    if (library == nullptr)
        return 1;
    static char source_buffer[1 << 16], library_buffer[1 << 16];
    std::setvbuf(source, source_buffer, _IOFBF, sizeof source_buffer);
    std::setvbuf(library, library_buffer, _IOFBF, sizeof library_buffer);
    static const char record[150] = {};
    char line[132];
    while (std::fgets(line, sizeof line, source) != nullptr) {
        const char *c = line;
        while (*c == ' ' || *c == '\t' || *c == '\r')
            ++c;
        if (*c == '$' || *c == '/')
            std::fwrite(record, 1, sizeof record, library);
        else if (*c == ':' && c[1] != '(')
            std::fwrite(record, 1, 13, library);
    }
    std::fclose(source);
    return std::fclose(library) == 0 ? 0 : 1;
}
